#pragma once
// The printers the system has set up: the print system's (CUPS)
// destinations, which the print dialog lists beside printing to a file. Its
// library is loaded when asked; without it there is no printer.

class CSystemPrinters {
 public:
  // Whether at least one printer is set up.
  static bool AnyPrinter();
};
