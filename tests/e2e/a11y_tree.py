#!/usr/bin/python3
"""What a screen reader reads of the game over AT-SPI, for screen_reader.sh.

  a11y_tree.py board PID    prints the frame of process PID, its table and each cell:
                                frame NAME / table ROWSxCOLUMNS / cell ROW,COL NAME (from 1)
                            a cell in the focused state marked " focused", and exits 1 with what
                            it found instead when there is no such frame yet.
  a11y_tree.py windows PID  prints each window of PID that is showing but its frame, ROLE NAME, its
                            description when it has one, and its labels and buttons.
  a11y_tree.py listen FILE  writes "ready" to FILE once registered, then a line for each name change
                            and each focus that a reader is told of, until killed:
                                changed ROLE INDEX NAME / focused ROLE NAME | KEYBINDING
                            a table cell's focus as: focused table cell ROW,COL NAME
"""
import sys

import pyatspi


def app_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    names = [f"{a.name}({a.get_process_id()})" for a in desktop if a is not None]
    sys.exit(f"no application of process {pid} on the bus; there are: {', '.join(names) or 'none'}")


def board(pid):
    app = app_of(pid)
    frames = [w for w in app if w is not None and w.getRole() == pyatspi.ROLE_FRAME]
    if not frames:
        sys.exit(f"no frame in the application; its windows: {[(w.getRoleName(), w.name) for w in app]}")
    frame = frames[0]
    print(f"frame {frame.name}")
    tables = [c for c in frame if c is not None and c.getRole() == pyatspi.ROLE_TABLE]
    if not tables:
        sys.exit(f"no table in the frame; its children: {[(c.getRoleName(), c.name) for c in frame]}")
    table = tables[0]
    grid = table.queryTable()
    print(f"table {grid.nRows}x{grid.nColumns}")
    for index, cell in enumerate(table):
        role = cell.getRoleName()
        row, col = grid.getRowAtIndex(index), grid.getColumnAtIndex(index)
        # The reader's way from a position to the cell must lead back to this one.
        same = grid.getAccessibleAt(row, col) == cell
        focused = cell.getState().contains(pyatspi.STATE_FOCUSED)
        print(f"{role} {row + 1},{col + 1} {cell.name}{' focused' if focused else ''}"
              f"{'' if same else ' (another cell at its position)'}")


def windows(pid):
    """Each window of the program on the screen other than its frame, with the texts inside it."""
    for window in app_of(pid):
        # A dialog closed stays in the tree until it goes, hidden.
        if window is None or window.getRole() == pyatspi.ROLE_FRAME or \
                not window.getState().contains(pyatspi.STATE_SHOWING):
            continue
        print(f"{window.getRoleName()} {window.name}")
        if window.description:
            print(f"  description {window.description}")
        texts = []

        def walk(node):
            for child in node:
                if child is None:
                    continue
                if child.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_PUSH_BUTTON) and child.name:
                    texts.append(f"{child.getRoleName()} {child.name}")
                walk(child)

        walk(window)
        for text in texts:
            print(f"  {text}")


def key_binding(node):
    try:
        return node.queryAction().getKeyBinding(0)
    except NotImplementedError:
        return ""


def listen(path):
    out = open(path, "w", encoding="utf-8", buffering=1)

    def changed(event):
        source = event.source
        out.write(f"changed {source.getRoleName()} {source.getIndexInParent()} {source.name}\n")

    def focused(event):
        if event.detail1:
            source = event.source
            if source.getRole() == pyatspi.ROLE_TABLE_CELL:
                grid, index = source.parent.queryTable(), source.getIndexInParent()
                row, col = grid.getRowAtIndex(index), grid.getColumnAtIndex(index)
                out.write(f"focused {source.getRoleName()} {row + 1},{col + 1} {source.name}\n")
            else:
                out.write(f"focused {source.getRoleName()} {source.name} | {key_binding(source)}\n")

    pyatspi.Registry.registerEventListener(changed, "object:property-change:accessible-name")
    pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
    out.write("ready\n")
    pyatspi.Registry.start()


if __name__ == "__main__":
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "board" and len(sys.argv) == 3:
        board(int(sys.argv[2]))
    elif command == "windows" and len(sys.argv) == 3:
        windows(int(sys.argv[2]))
    elif command == "listen" and len(sys.argv) == 3:
        listen(sys.argv[2])
    else:
        sys.exit(__doc__)
