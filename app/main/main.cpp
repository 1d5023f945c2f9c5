// The Dromlet program.
#include "CPlorvaneApp.h"

wxIMPLEMENT_APP(CPlorvaneApp);
