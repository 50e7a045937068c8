#pragma once

// Deterministic pseudo-random values, so the art comes out the same on every build.

// A value in [0, 1) that depends only on its arguments.
double noise(int x, int y, int seed);
