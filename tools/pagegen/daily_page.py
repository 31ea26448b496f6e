#!/usr/bin/env python3
"""Writes the calendar page template (content/pages/ugui_daily) for a 1080 x 1920 portrait screen: twelve day
items in a scroll view (each made from the item template at run time), the close and claim buttons. The day
badges, plate and cover come from tools/art's sheet "daily_art" and the tick and paint pot from tools/skelart,
both in the page's own bundle. Run from the repository root:

    python3 tools/pagegen/daily_page.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pagegen import dialog_controller, write_json  # noqa: E402

INK = "#3d4660"
SOFT = "#7a8197"
PAGE = "multi/ugui_daily"
KIND = "single/normalatlas/kindsort"
COMMON = "single/normalatlas/pub_common"


def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0), scale=None):
    r = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
         "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if scale is not None:
        r["localScale"] = [scale, scale, 1]
    return r


def stretch(inset=0):
    return rect((0, 0), (1, 1), size=(-2 * inset, -2 * inset))


def image(sprite=None, bundle=None, color=None, raycast=False, sliced=False, aspect=False):
    c = {"type": "Image", "raycastTarget": raycast}
    if sprite:
        c["sprite"] = {"bundle": bundle, "asset": sprite}
    if color:
        c["color"] = color
    if sliced:
        c["imageType"] = 1
    if aspect:
        c["preserveAspect"] = True
    return c


def text(value, size, color=INK, align=4):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
            "raycastTarget": False, "horizontalOverflow": 0, "verticalOverflow": 1}


def skeleton(asset):
    return {"type": "SkeletonGraphic", "skeletonDataAsset": {"bundle": PAGE, "asset": asset}, "raycastTarget": False}


def obj(name, components, children=(), active=True):
    o = {"name": name, "layer": "UI", "components": components}
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


CELL_W, CELL_H = 250, 290


def item():
    """One day: the picture on its frame, the cover while unclaimed, the day badge, the tick of a claimed day,
    the paint pot of the reward and the title plate."""
    return obj("item", [rect(size=(CELL_W, CELL_H))], [
        obj("board", [rect(pos=(0, 22), size=(230, 230)), image("cell_bg", KIND, sliced=True)], [
            obj("gray", [stretch(16), image(aspect=True)])]),
        obj("alphaGroup", [rect(pos=(0, 22), size=(230, 230)), {"type": "CanvasGroup", "alpha": 1}], [
            obj("cover", [stretch(), image("day_cover", PAGE, sliced=True)]),
            obj("lock", [rect(pos=(0, -6), size=(70, 70)), image("cell_lock", KIND)])]),
        obj("okSkeleton", [rect(pos=(0, 22), size=(150, 150)), skeleton("daily_ok")], active=False),
        obj("ok", [rect(pos=(0, 22), size=(90, 90)), image()], active=False),
        obj("paintPot", [rect(pos=(62, 52), size=(160, 170), scale=0.5), skeleton("paint_pot")], active=False),
        obj("icon", [rect(pos=(-92, 112), size=(66, 66)), image(aspect=True)]),
        obj("title", [rect(pos=(0, -116), size=(210, 56)), image("title_plate", PAGE, sliced=True)], [
            obj("des", [stretch(), text("", 32, "#ffffff")])]),
    ], active=False)


def page():
    grid = obj("grid", [rect((0.5, 1), pivot=(0.5, 1), size=(3 * CELL_W + 2 * 30, 4 * CELL_H + 3 * 26)),
                        {"type": "GridLayoutGroup", "cellSize": [CELL_W, CELL_H], "spacing": [30, 26],
                         "constraint": 1, "constraintCount": 3, "childAlignment": 1, "padding": [0, 0, 0, 0]}],
               [item()])
    sr = obj("sr", [rect(pos=(0, -40), size=(840, 1240)), image(color="#ffffff00", raycast=True),
                    {"type": "ScrollRect", "content": {"ref": "board/sr/mask/grid"}, "viewport": {"ref": "board/sr/mask"},
                     "horizontal": False, "vertical": True, "movementType": 1, "inertia": True}], [
        obj("mask", [stretch(), {"type": "RectMask2D"}], [grid])])
    board = obj("board", [rect(pos=(0, 0), size=(940, 1720)), image("panel", COMMON, raycast=True, sliced=True)], [
        obj("title", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -50), size=(760, 90)), text("", 64)]),
        obj("des", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -148), size=(860, 56)), text("", 34, SOFT)]),
        obj("des2", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -206), size=(860, 50)), text("", 30, SOFT)]),
        obj("close", [rect((1, 1), pos=(-44, -44), size=(100, 100)), image("close", COMMON, raycast=True)]),
        sr,
        obj("claim", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 50), size=(520, 130)),
                      image("btn_green", COMMON, raycast=True, sliced=True)], [
            obj("des", [stretch(), text("", 50, "#ffffff")])]),
    ])
    return obj("UGUI_Daily", [stretch(), image(color="#1e2a4a99", raycast=True), {"type": "CanvasGroup", "alpha": 1},
                              {"type": "Animator", "controller": "daily"}], [board])


def main():
    root = os.path.join("content", "pages", "ugui_daily")
    write_json(os.path.join(root, "UGUI_Daily.prefab.json"), page())
    write_json(os.path.join(root, "daily.controller.json"), dialog_controller())
    write_json(os.path.join(root, "bundle.json"), {"dependencies": [KIND, COMMON]})


if __name__ == "__main__":
    main()
