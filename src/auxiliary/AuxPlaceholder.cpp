// Replaced by the auxiliary windows.
