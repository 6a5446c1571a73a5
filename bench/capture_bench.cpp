// Capture search benchmarks (to be written).
