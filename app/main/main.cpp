// The Dromlet program.
#include "CEndSignals.h"
#include "CPlorvaneApp.h"

wxIMPLEMENT_APP_NO_MAIN(CPlorvaneApp);

int main(int argc, char** argv) {
  // The names on the command line as the system gave them: the toolkit's
  // own conversion drops a name that is not UTF-8.
  CPlorvaneApp::KeepCommandLine(argc, argv);
  const int code = wxEntry(argc, argv);
  // Ended by a signal, the process ends by it once the normal way out is
  // done.
  return CEndSignals::Finish(code);
}
