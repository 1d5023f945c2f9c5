#pragma once
// Message boxes. The calls go to the handler installed with
// CMessageBox::SetHandler: the application shows a real dialog, tests record
// the text and answer from a script (tests/MessageBoxRecorder.h).

#include "CMessageBox.h"
#include "CString.h"
#include "WinTypes.h"

// Buttons (the low four bits of the type).
const UINT MB_OK = 0x0;
const UINT MB_OKCANCEL = 0x1;
const UINT MB_ABORTRETRYIGNORE = 0x2;
const UINT MB_YESNOCANCEL = 0x3;
const UINT MB_YESNO = 0x4;
const UINT MB_RETRYCANCEL = 0x5;
const UINT MB_TYPEMASK = 0xF;
// Icons.
const UINT MB_ICONHAND = 0x10;
const UINT MB_ICONSTOP = 0x10;
const UINT MB_ICONERROR = 0x10;
const UINT MB_ICONQUESTION = 0x20;
const UINT MB_ICONEXCLAMATION = 0x30;
const UINT MB_ICONWARNING = 0x30;
const UINT MB_ICONASTERISK = 0x40;
const UINT MB_ICONINFORMATION = 0x40;
const UINT MB_ICONMASK = 0xF0;
// Default button.
const UINT MB_DEFBUTTON1 = 0x000;
const UINT MB_DEFBUTTON2 = 0x100;
const UINT MB_DEFBUTTON3 = 0x200;
const UINT MB_DEFMASK = 0xF00;

// Answers.
const int IDOK = 1;
const int IDCANCEL = 2;
const int IDABORT = 3;
const int IDRETRY = 4;
const int IDIGNORE = 5;
const int IDYES = 6;
const int IDNO = 7;

// A box captioned with the application's title (CMessageBox::GetAppTitle).
// The help id is accepted and ignored.
int AfxMessageBox(const CString& text, UINT type = MB_OK, UINT helpId = 0);
int MessageBox(const CString& text, const CString& caption, UINT type = MB_OK);
