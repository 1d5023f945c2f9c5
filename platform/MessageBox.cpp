/*
 * Both forward to CMessageBox::Show, AfxMessageBox with the application title as its caption.
 */
#include "MessageBox.h"

int AfxMessageBox(const CString& text, UINT type, UINT /*helpId*/) {
  return CMessageBox::Show(text, CMessageBox::GetAppTitle(), type);
}

int MessageBox(const CString& text, const CString& caption, UINT type) {
  return CMessageBox::Show(text, caption, type);
}
