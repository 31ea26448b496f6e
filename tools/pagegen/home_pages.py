#!/usr/bin/env python3
"""Writes the page templates of the home, its delete dialogs and the model loading page
(content/pages/ugui_home, ugui_picinfo, ugui_picinfo_cb, ugui_loadmodel) for a 1080 x 1920 portrait screen. Run from the repository root:

    python3 tools/pagegen/home_pages.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pagegen import dialog_controller, write_json  # noqa: E402

INK = "#3d4660"
BLUE = "#2e78ff"
GREY = "#909090"
PAPER = "#f7f3ec"
KIND = "single/normalatlas/kindsort"
COMMON = "single/normalatlas/pub_common"


def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=0):
    return rect((0, 0), (1, 1), size=(-2 * inset, -2 * inset))


def image(sprite=None, bundle=None, color=None, raycast=False, sliced=False, aspect=False):
    c = {"type": "Image", "raycastTarget": raycast}
    if sprite:
        c["sprite"] = {"bundle": bundle, "asset": sprite} if bundle else {"asset": sprite}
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


def touch():
    """A transparent hit area."""
    return image(color="#ffffff00", raycast=True)


def obj(name, components, children=(), active=True):
    o = {"name": name, "layer": "UI", "components": components}
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def cell(name, side, active=False):
    """A picture cell: board, thumbnail with the progress layer, and the state icons."""
    icon = side * 0.27
    return obj(name, [rect(size=(side, side)), image("cell_bg", KIND, raycast=True, sliced=True),
                      {"type": "Button", "transition": 0}], [
        obj("gray", [stretch(side * 0.07), image(aspect=True)], [
            obj("mask", [stretch(), image(aspect=True)], active=False)], active=False),
        obj("loading", [rect(size=(icon, icon)), image("cell_loading", KIND),
                        {"type": "AutoRotate", "rotateSpeed": 240}], active=False),
        obj("download", [rect(size=(icon, icon)), image("cell_wait", KIND)], active=False),
        obj("new", [rect((0, 1), pivot=(0, 1), pos=(side * 0.03, -side * 0.03), size=(icon, icon)),
                    image("cell_new", KIND)], active=False),
        obj("finish", [rect((1, 0), pivot=(1, 0), pos=(-side * 0.04, side * 0.04), size=(icon, icon)),
                       image("cell_done", KIND)], active=False),
        obj("videoIcon", [rect((1, 1), pivot=(1, 1), pos=(-side * 0.04, -side * 0.04), size=(icon, icon)),
                          image("cell_video", KIND)], active=False),
        obj("lockIcon", [rect(size=(icon * 1.3, icon * 1.3)), image("cell_lock", KIND)], active=False),
    ], active=active)


def tile(name, side):
    """A model tile: board, the thumbnail render (a raw image, empty until the model is loaded), the
    finish and lock icons."""
    icon = side * 0.27
    return obj(name, [rect(size=(side, side)), image("cell_bg", KIND, raycast=True, sliced=True),
                      {"type": "Button", "transition": 0}], [
        obj("gray", [stretch(side * 0.05), {"type": "RawImage", "raycastTarget": False, "enabled": False}]),
        obj("finish", [rect((1, 0), pivot=(1, 0), pos=(-side * 0.04, side * 0.04), size=(icon, icon)),
                       image("cell_done", KIND)], active=False),
        obj("lockIcon", [rect(size=(side * 0.35, side * 0.35)), image("cell_lock", KIND)], active=False),
    ], active=False)


def load_model():
    """The model loading page: it covers the home from the tile tap until play has been set up."""
    cubes = []
    for i, colour in enumerate(["#f07f2e", "#48bf38", "#2e78ff"]):
        cubes.append(obj("cube%d" % i, [rect(pos=(-150 + 150 * i, 0), size=(110, 110)),
                                        image("cell_bg", KIND, color=colour, sliced=True)]))
    return obj("UGUI_LoadModel", [stretch(), image(color=PAPER, raycast=True), {"type": "CanvasGroup", "alpha": 1},
                                  {"type": "Animator", "controller": "loadmodel"}], [
        obj("board", [rect(pos=(0, 80), size=(700, 520))], [
            obj("cubes", [rect(pos=(0, 120), size=(560, 140))], cubes),
            obj("spinner", [rect(pos=(0, -120), size=(150, 150)), image("cell_loading", KIND, color=BLUE),
                            {"type": "AutoRotate", "rotateSpeed": 240}]),
        ]),
    ])


def fade_controller():
    return {"layers": [{"name": "Base", "defaultState": "Enter", "states": [
        {"name": "Enter", "clip": {"length": 0.2, "curves": [
            {"path": "", "property": "canvasGroup.alpha", "keys": [[0, 0], [0.2, 1]]},
            {"path": "board", "property": "scale", "keys": [[0, 0.9], [0.2, 1]]}]}},
        {"name": "Exit", "clip": {"length": 0.2, "curves": [
            {"path": "", "property": "canvasGroup.alpha", "keys": [[0, 1], [0.2, 0]]}]}}]}]}


def top_bar(name, title, active, back=False):
    children = [obj("title", [rect(size=(760, 110), pos=(0, -10)), text(title, 60)])]
    if back:
        children.append(obj("back", [rect((0, 0.5), pivot=(0, 0.5), pos=(30, -10), size=(110, 110)),
                                     image("arrow_back", COMMON, aspect=True)],
                            [obj("click", [stretch(-20), touch()])]))
    return obj(name, [rect((0, 1), (1, 1), (0.5, 1), size=(0, 220)), image(color="#fffdf9", raycast=True)],
               children, active=active)


def row_template():
    return obj("rowPre", [rect((0.5, 1), pivot=(0.5, 1), size=(1080, 430))], [
        obj("title", [rect((0, 1), pivot=(0, 1), pos=(48, -22), size=(640, 70)), text("", 50, INK, 3)], [
            obj("icon", [rect((0, 0.5), pivot=(1, 0.5), pos=(-12, 0), size=(60, 60)), image()])]),
        obj("more", [rect((1, 1), pivot=(1, 1), pos=(-44, -22), size=(240, 70)), text("", 40, BLUE, 5)], [
            obj("arrow", [rect((1, 0.5), pivot=(0, 0.5), pos=(-4, 0), size=(44, 44)),
                          image("row_more", KIND, color=BLUE)]),
            obj("click", [stretch(-16), touch()])]),
        obj("rowItem", [rect((0, 1), pivot=(0, 1), pos=(20, -104), size=(1040, 320)), touch(),
                        {"type": "RectMask2D"},
                        {"type": "UGUICtrl_FreeScrollChild", "content": {"ref": "host/content/rowPre/rowItem/grid"},
                         "viewport": {"ref": "host/content/rowPre/rowItem"}, "horizontal": True, "vertical": False,
                         "movementType": 1, "inertia": True, "decelerationRate": 0.135}], [
            obj("grid", [rect((0, 1), pivot=(0, 1), size=(1040, 320)),
                         {"type": "GridLayoutGroup", "cellSize": [300, 300], "spacing": [24, 0], "constraint": 2,
                          "constraintCount": 1, "childAlignment": 3, "padding": [0, 0, 0, 0]}])]),
    ], active=False)


def big_page_template():
    return obj("bigPagePre", [stretch()], [
        obj("sv", [rect(size=(1080, 1500)), touch(), {"type": "RectMask2D"},
                   {"type": "ScrollRect", "content": {"ref": "bigPagePre/sv/grid"}, "viewport": {"ref": "bigPagePre/sv"},
                    "horizontal": False, "vertical": True, "movementType": 1, "inertia": True}], [
            obj("grid", [rect((0.5, 1), pivot=(0.5, 1), size=(1080, 1500)),
                         {"type": "GridLayoutGroup", "cellSize": [470, 470], "spacing": [36, 36],
                          "constraint": 1, "constraintCount": 2, "childAlignment": 0,
                          "padding": [52, 0, 0, 0]}])])], active=False)


def tab(name, x, icon):
    return obj(name, [rect(pos=(x, 0), size=(300, 200)), touch()], [
        obj("icon", [rect(pos=(0, 14.75), size=(96, 96)), image(icon, COMMON, color=GREY)]),
        obj("text", [rect(pos=(0, -58), size=(300, 60)), text("", 34, GREY)]),
    ])


def home():
    host_children = [
        obj("content", [rect((0, 1), (1, 1), (0.5, 1), size=(0, 1500))], [
            obj("native", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -20), size=(1000, 340)),
                           image("video_board", "multi/ugui_home", sliced=True)],
                # Two faces, a video ready and none left today; each shows the time to the next day.
                [obj(face, [stretch()], [
                    obj("des", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(900, 120)),
                                text("", 48, "#ffffff")]),
                    obj("timer", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 40), size=(900, 100)),
                                  text("", 56, "#ffffff")]),
                ], active=face == "free") for face in ("free", "wait")]),
            # The rows stand on the screen's left edge; on wider screens they reach further right.
            obj("board", [rect((0, 1), pivot=(0, 1), pos=(0, -380), size=(1080, 1500)),
                          {"type": "GridLayoutGroup", "cellSize": [1080, 430], "spacing": [0, 0],
                           "constraint": 1, "constraintCount": 1, "childAlignment": 1,
                           "padding": [0, 0, 0, 0]}]),
            row_template(),
            cell("itemPre", 300),
            tile("modelPre", 300),
        ])
    ]
    top = obj("topboard", [rect((0, 1), (1, 1), (0.5, 1), size=(0, 220)), image(color="#fffdf9", raycast=True)], [
        obj("title", [rect(pos=(0, 16), size=(440, 130)), image("title", "multi/ugui_home")]),
        obj("titleText", [rect(pos=(0, -80), size=(600, 50)), text("", 34, "#8b93a8")]),
        obj("set", [rect((0, 0.5), pos=(96, -10), size=(120, 120)), image("icon_set", "multi/ugui_home")],
            [obj("click", [stretch(-10), touch()])]),
        obj("help", [rect((1, 0.5), pos=(-232, -10), size=(120, 120)), image("icon_question", "multi/ugui_home")],
            [obj("click", [stretch(-10), touch()])]),
        obj("calendar", [rect((1, 0.5), pos=(-96, -10), size=(120, 120)), image("icon_calendar", "multi/ugui_home")], [
            obj("click", [stretch(-10), touch()]),
            obj("redPoint", [rect((1, 1), pos=(-18, -18), size=(34, 34)), image("red_dot", COMMON)], active=False)]),
        obj("line", [rect((0, 0), (1, 0), (0.5, 0), size=(0, 3)), image(color="#ece6dc")]),
    ])
    bottom = obj("bottomboard", [rect((0, 0), (1, 0), (0.5, 0), size=(0, 200)), image(color="#fffdf9", raycast=True)], [
        obj("line", [rect((0, 1), (1, 1), (0.5, 1), size=(0, 3)), image(color="#ece6dc")]),
        obj("select", [rect(pos=(-360, 18), size=(230, 150)),
                       {"type": "SkeletonGraphic", "skeletonDataAsset": {"bundle": "multi/ugui_home", "asset": "tab_highlight"},
                        "startingAnimation": "animation2", "timeScale": 1.2, "raycastTarget": False},
                       {"type": "CurveMono", "curve": "tab_ease"}]),
        obj("grid", [stretch()], [tab("allClick", -360, "tab_all"), tab("mineClick", 0, "tab_mine"),
                                  tab("import", 360, "tab_import")]),
        obj("tips", [rect((0.5, 1), pivot=(0.5, 0), pos=(0, 24), size=(940, 110)),
                     image("toast_bg", COMMON, raycast=True, sliced=True)],
            [obj("des", [stretch(20), text("", 36, "#ffffff")])], active=False),
    ])
    page_area = rect((0, 0), (1, 1), pos=(0, -10), size=(0, -420))
    return obj("UGUI_Home", [stretch(), image(color=PAPER, raycast=True), {"type": "CanvasGroup", "alpha": 1},
                             {"type": "Animator", "controller": "home"}], [
        obj("host", [page_area, touch(), {"type": "RectMask2D"},
                     {"type": "UGUICtrl_FreeScrollHost", "content": {"ref": "host/content"},
                      "viewport": {"ref": "host"}, "horizontal": False, "vertical": True, "movementType": 1,
                      "inertia": True}], host_children),
        obj("kindHost", [rect((0, 0), (1, 1), pos=(0, -10), size=(0, -420))]),
        big_page_template(),
        cell("itemPre", 470),
        tile("modelItemPre", 470),
        obj("importPre", [rect(size=(470, 470)), image("cell_bg", KIND, raycast=True, sliced=True),
                          {"type": "Button", "transition": 0}], [
            obj("icon", [rect(pos=(0, 30), size=(170, 170)), image("add_plus", "multi/ugui_home")]),
            obj("text", [rect(pos=(0, -110), size=(420, 60)), text("", 40, BLUE)])], active=False),
        top,
        top_bar("kindHostTop", "", False, back=True),
        top_bar("mineHostTop", "", False),
        top_bar("impHostTop", "", False),
        bottom,
    ])


def button(name, y, face, label_color="#ffffff"):
    return obj(name, [rect(pos=(0, y), size=(560, 130)), image(face, COMMON, raycast=True, sliced=True)],
               [obj("des1", [stretch(), text("", 48, label_color)])])


def dialog_board(height, children):
    return obj("board", [rect(size=(880, height)), image("panel", COMMON, raycast=True, sliced=True)], children)


def close_button():
    return obj("close", [rect((1, 1), pos=(-40, -40), size=(100, 100)), image("close", COMMON)],
               [obj("click", [stretch(-16), touch()])])


def picinfo():
    return obj("UGUI_PicInfo", [stretch(), image(color="#1e2a4a99", raycast=True),
                                {"type": "CanvasGroup", "alpha": 1}, {"type": "Animator", "controller": "picinfo"}], [
        dialog_board(1180, [
            obj("title", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -50), size=(760, 90)), text("", 56)]),
            obj("frame", [rect(pos=(0, 120), size=(560, 560)), image("cell_bg", KIND, sliced=True)]),
            obj("gray", [rect(pos=(0, 120), size=(500, 500)), image(aspect=True)],
                [obj("mask", [stretch(), image(aspect=True)])]),
            button("delete", -300, "btn_orange"),
            button("cancel", -460, "btn_grey", INK),
            close_button(),
        ])])


def picinfo_cb():
    return obj("UGUI_PicInfo_Cb", [stretch(), image(color="#1e2a4a99", raycast=True),
                                   {"type": "CanvasGroup", "alpha": 1},
                                   {"type": "Animator", "controller": "picinfocb"}], [
        dialog_board(720, [
            obj("title", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -60), size=(760, 90)), text("", 56)]),
            obj("tips", [rect(pos=(0, 50), size=(720, 200)), text("", 42, "#6b7388")]),
            button("ok", -200, "btn_orange"),
            close_button(),
        ])])


def main():
    root = os.path.join("content", "pages")
    write_json(os.path.join(root, "ugui_home", "UGUI_Home.prefab.json"), home())
    write_json(os.path.join(root, "ugui_home", "tab_ease.curve.json"),
          {"keys": [[0, 0, 0, 0], [0.6, 0.92, 1.2, 1.2], [1, 1, 0, 0]]})
    write_json(os.path.join(root, "ugui_home", "bundle.json"),
          {"dependencies": [KIND, COMMON]})
    write_json(os.path.join(root, "ugui_picinfo", "UGUI_PicInfo.prefab.json"), picinfo())
    write_json(os.path.join(root, "ugui_picinfo", "picinfo.controller.json"), dialog_controller())
    write_json(os.path.join(root, "ugui_picinfo", "bundle.json"), {"dependencies": [KIND, COMMON]})
    write_json(os.path.join(root, "ugui_picinfo_cb", "UGUI_PicInfo_Cb.prefab.json"), picinfo_cb())
    write_json(os.path.join(root, "ugui_picinfo_cb", "picinfocb.controller.json"), dialog_controller())
    write_json(os.path.join(root, "ugui_picinfo_cb", "bundle.json"), {"dependencies": [COMMON]})
    write_json(os.path.join(root, "ugui_loadmodel", "UGUI_LoadModel.prefab.json"), load_model())
    write_json(os.path.join(root, "ugui_loadmodel", "loadmodel.controller.json"), fade_controller())
    write_json(os.path.join(root, "ugui_loadmodel", "bundle.json"), {"dependencies": [KIND]})


if __name__ == "__main__":
    main()
