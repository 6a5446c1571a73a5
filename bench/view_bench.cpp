// Repaint benchmarks (to be written).
