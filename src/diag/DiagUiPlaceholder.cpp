// Replaced by the diagnostic windows.
