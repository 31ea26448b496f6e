#!/usr/bin/env python3
"""Writes the page templates of the rating dialog and the no-network page into content/pages/.

Shares the helpers and the look of pagegen.py. Run from the repository root:
python3 tools/pagegen/dialog_pages.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pagegen import (GREEN, INK, SOFT, WHITE, close_button, controller, green_button, image, mask, node,  # noqa: E402
                     page_root, rect, text, write)


def label(value, size=52, colour=WHITE):
    return node("des", rect(None, stretch=True), text(value, size, colour))


def star(count):
    # The button is named by its star count; its "light" is the lit star over the grey one.
    x = -300 + 150 * (count - 1)
    return node(str(count), rect((140, 140), (x, 0)), image("star_off", raycast=True, aspect=True), children=[
        node("light", rect(None, stretch=True), image("star_on", aspect=True))])


def rate():
    page1 = node("page1", rect(None, stretch=True), children=[
        node("title", rect((760, 110), (0, -110), anchor=(0.5, 1)), text("", 64)),
        node("content", rect((760, 200), (0, 170)), text("", 44, SOFT)),
        node("stars", rect((760, 160), (0, -40)), children=[star(n) for n in range(1, 6)]),
        node("next", rect((440, 120), (0, -300)), image("btn_grey", raycast=True, sliced=True),
             children=[label("", 46)]),
        close_button((-70, -70)),
    ])
    page2 = node("page2", rect(None, stretch=True), children=[
        node("title", rect((760, 110), (0, -110), anchor=(0.5, 1)), text("", 64)),
        node("icon", rect((150, 150), (0, 150)), image("icon_mail", aspect=True)),
        node("content", rect((760, 200), (0, -30)), text("", 44, SOFT)),
        green_button("email", (0, -300), (520, 130), label("")),
        close_button((-70, -70)),
    ])
    board = node("board", rect((900, 900)), image("panel", raycast=True, sliced=True), children=[page1, page2])
    return page_root("UGUI_Rate", "rate", [mask(), board]), controller("board")


def nonet():
    board = node("board", rect((900, 860)), image("panel", raycast=True, sliced=True), children=[
        node("title", rect((760, 110), (0, -110), anchor=(0.5, 1)), text("No Network", 64)),
        node("icon", rect((170, 170), (0, 150)), image("icon_nonet", aspect=True)),
        node("content", rect((760, 150), (0, -40)), text("Please check your connection and try again.", 44, SOFT)),
        node("set", rect((340, 130), (-190, -290)), image("btn_blue", raycast=True, sliced=True),
             children=[label("Settings", 48)]),
        node("retry", rect((340, 130), (190, -290)), image("btn_green", raycast=True, sliced=True),
             children=[label("Retry", 48)]),
    ])
    return page_root("UGUI_Nonet", "nonet", [mask(), board]), controller("board")


if __name__ == "__main__":
    write("ugui_rate", "UGUI_Rate", rate())
    write("ugui_nonet", "UGUI_Nonet", nonet())
