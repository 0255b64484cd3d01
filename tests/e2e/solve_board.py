#!/usr/bin/python3
"""The arrow keys that put a dealt board in order, for screen_reader.sh: a player who reads the board
through a screen reader and plays it to the end from the keyboard.

  a11y_tree.py board PID | solve_board.py    prints the xdotool key names, one a line, that solve
                                             the board whose cells the input names ("ROW,COL NAME")

Weighted A* over the Manhattan distance with linear conflicts: not the shortest solution, but one
of about a hundred moves found in well under a second for any deal.
"""
import heapq
import re
import sys

SIZE = 4
SOLVED = tuple(list(range(1, SIZE * SIZE)) + [0])
# The gap's step and the key that makes it: Left slides the tile right of the gap leftwards.
STEPS = ((0, 1, "Left"), (1, 0, "Up"), (0, -1, "Right"), (-1, 0, "Down"))


def read_board(lines):
    cells = [None] * (SIZE * SIZE)
    for line in lines:
        found = re.search(r"(\d+),(\d+) (\S+)", line)
        if found:
            row, col, name = int(found[1]), int(found[2]), found[3]
            cells[(row - 1) * SIZE + col - 1] = 0 if name == "пусто" else int(name)
    if sorted(c for c in cells if c is not None) != list(range(SIZE * SIZE)):
        sys.exit(f"not a board of the tiles 1 to {SIZE * SIZE - 1} and the gap: {cells}")
    return tuple(cells)


def conflicts(line):
    """Twice the pairs of tiles in their own line that stand in each other's way."""
    return 2 * sum(1 for i, a in enumerate(line) for b in line[i + 1:] if a > b)


def estimate(board):
    distance = 0
    for i, tile in enumerate(board):
        if tile:
            distance += abs(i // SIZE - (tile - 1) // SIZE) + abs(i % SIZE - (tile - 1) % SIZE)
    for k in range(SIZE):
        distance += conflicts([t for t in board[k * SIZE:(k + 1) * SIZE] if t and (t - 1) // SIZE == k])
        distance += conflicts([t for t in board[k::SIZE] if t and (t - 1) % SIZE == k])
    return distance


def solve(start, weight=3):
    moves = {start: None}  # each board reached: the board before it and the key between
    cost = {start: 0}
    frontier = [(weight * estimate(start), 0, start)]
    while frontier:
        _, steps, board = heapq.heappop(frontier)
        if board == SOLVED:
            break
        if steps > cost[board]:
            continue
        gap = board.index(0)
        row, col = divmod(gap, SIZE)
        for down, right, key in STEPS:
            if 0 <= row + down < SIZE and 0 <= col + right < SIZE:
                other = (row + down) * SIZE + col + right
                cells = list(board)
                cells[gap], cells[other] = cells[other], 0
                after = tuple(cells)
                if after not in cost or steps + 1 < cost[after]:
                    cost[after] = steps + 1
                    moves[after] = (board, key)
                    heapq.heappush(frontier, (steps + 1 + weight * estimate(after), steps + 1, after))
    if SOLVED not in moves:
        sys.exit("the board cannot be solved")
    keys = []
    board = SOLVED
    while moves[board] is not None:
        board, key = moves[board]
        keys.append(key)
    return keys[::-1]


if __name__ == "__main__":
    print("\n".join(solve(read_board(sys.stdin))))
