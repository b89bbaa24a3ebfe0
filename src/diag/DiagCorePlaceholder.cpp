// Replaced by the diagnostic window core.
