// Replaced by the link layer.
