// Replaced by the trend graph frame.
