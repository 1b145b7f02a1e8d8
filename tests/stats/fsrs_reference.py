#!/usr/bin/env python3
"""The expected values of test_fsrs.cpp, computed apart from the program: the FSRS-5 formulas as
published, with their default parameters, written out here in plain Python.

    python3 tests/stats/fsrs_reference.py
"""
import math

W = [0.40255, 1.18385, 3.173, 15.69105, 7.1949, 0.5345, 1.4604, 0.0046, 1.54575, 0.1192,
     1.01925, 1.9395, 0.11, 0.29605, 2.2698, 0.2315, 2.9898, 0.51655, 0.6621]
DECAY = -0.5
FACTOR = 0.9 ** (1 / DECAY) - 1  # 19/81: recall is 90 % after `stability` days
AGAIN, HARD, GOOD, EASY = 1, 2, 3, 4


def clamp_difficulty(d):
    return min(max(d, 1.0), 10.0)


def initial_stability(g):
    return W[g - 1]


def initial_difficulty(g):
    return W[4] - math.exp(W[5] * (g - 1)) + 1


def retrievability(days, s):
    return (1 + FACTOR * days / s) ** DECAY


def next_difficulty(d, g):
    damped = d - W[6] * (g - 3) * (10 - d) / 9
    return clamp_difficulty(W[7] * initial_difficulty(EASY) + (1 - W[7]) * damped)


def same_day_stability(s, g):
    return s * math.exp(W[17] * (g - 3 + W[18]))


def recall_stability(d, s, r, g):
    hard = W[15] if g == HARD else 1
    easy = W[16] if g == EASY else 1
    return s * (1 + math.exp(W[8]) * (11 - d) * s ** -W[9] * (math.exp(W[10] * (1 - r)) - 1) * hard * easy)


def forget_stability(d, s, r):
    long_term = W[11] * d ** -W[12] * ((s + 1) ** W[13] - 1) * math.exp(W[14] * (1 - r))
    return min(long_term, s / math.exp(W[17] * W[18]))


def interval(s, retention=0.9):
    days = s / FACTOR * (retention ** (1 / DECAY) - 1)
    return min(max(int(math.floor(days + 0.5)), 1), 36500)


def review(state, days, g):
    s, d = state
    if days < 1:
        s = same_day_stability(s, g)
    else:
        r = retrievability(days, s)
        s = forget_stability(d, s, r) if g == AGAIN else recall_stability(d, s, r, g)
    return s, next_difficulty(d, g)


def main():
    print("first review: grade, stability, difficulty, interval")
    for g in (AGAIN, HARD, GOOD, EASY):
        s, d = initial_stability(g), clamp_difficulty(initial_difficulty(g))
        print(f"  {g} {s:.6f} {d:.6f} {interval(s)}")

    # Good x6, Again x2, Good x5; a review after a learning step (the first Good and both
    # Agains) comes the same day, every other one on the day it is due.
    grades = [GOOD] * 6 + [AGAIN] * 2 + [GOOD] * 5
    same_day_after = {0, 6, 7}
    print("reviews: grade, days since the last, stability, difficulty, interval")
    state = (initial_stability(grades[0]), clamp_difficulty(initial_difficulty(grades[0])))
    print(f"  {grades[0]} - {state[0]:.6f} {state[1]:.6f} {interval(state[0])}")
    for i in range(1, len(grades)):
        days = 0 if i - 1 in same_day_after else interval(state[0])
        state = review(state, days, grades[i])
        print(f"  {grades[i]} {days} {state[0]:.6f} {state[1]:.6f} {interval(state[0])}")


if __name__ == "__main__":
    main()
