/*
 * Gives invalid-argument exceptions their fixed message.
 */
#include "CInvalidArgException.h"

CString CInvalidArgException::GetErrorMessage() const { return "Invalid argument"; }
