// Keeps the desktop library non-empty before its backends exist.
