#!/usr/bin/env python3
"""Which capacity plot region holds each pair: reads "cycles percent" lines
(unsigned 32-bit values) and prints one region name a line, from the plot's
rules: both values clamped into the plot's ranges; the left column runs to
the cycle limit, the upper band from the capacity boundary up."""
import sys

X_MIN, X_MAX, Y_MIN, Y_MAX = 0, 400, 20, 100
CYCLE_LIMIT, CAPACITY_BOUNDARY = 299, 80


def region(x, y):
    x = min(max(x, X_MIN), X_MAX)
    y = min(max(y, Y_MIN), Y_MAX)
    left = x <= CYCLE_LIMIT
    if y >= CAPACITY_BOUNDARY:
        return "OK" if left else "green"
    return "Replace Now" if left else "Consumed"


for line in sys.stdin:
    if line.strip():
        x, y = (int(word) for word in line.split())
        print(region(x, y))
