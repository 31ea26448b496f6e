#!/usr/bin/env python3
"""Writes the page templates of the older two-page gallery, its menu and the coin pages into content/pages/:
ugui_hall, ugui_menu, ugui_buy, ugui_guidecoins, ugui_videoclaim, ugui_coins, laid out for a 1080 x 1920
portrait screen. Run from the repository root:

    python3 tools/pagegen/legacy_pages.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "pages")
COMMON = "single/normalatlas/pub_common"
KIND = "single/normalatlas/kindsort"
GAMERUN = "single/normalatlas/pub_gamerun"

INK = "#4a3f6b"
SOFT = "#8a7fa8"
PAPER = "#f7f3ec"
WHITE = "#ffffff"
GOLD = "#b9770e"
DIM = "#1e1a2e99"
CENTRE, LEFT, RIGHT = 4, 3, 5


def rect(size=(0, 0), pos=(0, 0), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(pos)}


def stretch(inset=0):
    return rect((-2 * inset, -2 * inset), anchor=(0, 0), anchor_max=(1, 1))


def image(asset=None, color=WHITE, bundle=COMMON, raycast=False, sliced=False, aspect=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if asset:
        c["sprite"] = {"bundle": bundle, "asset": asset}
    if sliced:
        c["imageType"] = 1
    if aspect:
        c["preserveAspect"] = True
    return c


def touch():
    return image(color="#ffffff00", raycast=True)


def text(value, size, color=INK, align=CENTRE):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
            "raycastTarget": False, "horizontalOverflow": 0, "verticalOverflow": 1}


def node(name, *components, children=(), active=True):
    n = {"name": name, "layer": "UI", "components": list(components)}
    if not active:
        n["active"] = False
    if children:
        n["children"] = list(children)
    return n


def page(name, controller, children, background=DIM):
    return node(name, stretch(), {"type": "CanvasGroup", "alpha": 1.0, "interactable": True, "blocksRaycasts": True},
                {"type": "Animator", "controller": controller}, children=[
                    node("mask", stretch(), image(color=background, raycast=True))] + children)


def close_button(pos=(-40, -40)):
    return node("close", rect((110, 110), pos, anchor=(1, 1)),
                children=[node("click", stretch(), image("close", raycast=True, aspect=True))])


def panel(size, pos=(0, 0), children=()):
    return node("board", rect(size, pos), image("panel", raycast=True, sliced=True), children=children)


def coin_amount(name, size, pos, value, font, ref_root, color=INK, button=False):
    """A coin icon beside its number, centred as one group (ImageTextCenter)."""
    comps = [rect(size, pos)]
    if button:
        comps.append(image("btn_green", raycast=True, sliced=True))
    comps.append({"type": "ImageTextCenter", "image": {"ref": ref_root + "/icon"}, "text": {"ref": ref_root + "/des"},
                  "space": 14, "isImageFirst": True, "isHorizontal": True})
    return node(name, *comps, children=[
        node("icon", rect((font * 1.4, font * 1.4)), image("coin", aspect=True)),
        node("des", rect((size[0] - font * 2, size[1])), text(value, font, color)),
    ])


def controller(pop="board"):
    enter = [{"path": "", "property": "canvasGroup.alpha", "keys": [[0, 0], [0.26, 1]]}]
    if pop:
        enter.append({"path": pop, "property": "scale", "keys": [[0, 0.85], [0.18, 1.04], [0.26, 1]]})
    return {"layers": [{"name": "Base", "defaultState": "Enter", "states": [
        {"name": "Enter", "clip": {"length": 0.26, "curves": enter}},
        {"name": "Exit", "clip": {"length": 0.18, "curves": [
            {"path": "", "property": "canvasGroup.alpha", "keys": [[0, 1], [0.18, 0]]}]}},
        {"name": "Update", "clip": {"length": 1, "loop": True, "curves": []}}]}]}


# The older gallery -------------------------------------------------------------------------------------------

def hall_cell(name, x):
    side, icon = 470, 120
    return node(name, rect((side, side), (x, 0)), image("cell_bg", bundle=KIND, raycast=True, sliced=True),
                {"type": "Button", "transition": 0}, children=[
        node("gray", stretch(side * 0.07), image(aspect=True), children=[
            node("mask", stretch(), image(aspect=True))]),
        node("loading", rect((icon, icon)), image("cell_loading", bundle=KIND),
             {"type": "AutoRotate", "rotateSpeed": 240}, active=False),
        node("download", rect((icon, icon)), image("cell_wait", bundle=KIND), active=False),
        node("new", rect((icon, icon), (14, -14), anchor=(0, 1), pivot=(0, 1)), image("cell_new", bundle=KIND),
             active=False),
        node("finish", rect((icon, icon), (-18, 18), anchor=(1, 0), pivot=(1, 0)), image("cell_done", bundle=KIND),
             active=False),
        node("priceBoard", rect((200, 76), (0, 24), anchor=(0.5, 0), pivot=(0.5, 0)),
             image("toast_bg", sliced=True), children=[
                 node("icon", rect((56, 56), (-50, 0)), image("coin", aspect=True)),
                 node("des", rect((110, 60), (30, 0)), text("", 38, WHITE))], active=False),
    ])


def hall_line():
    return node("item", rect((1080, 480)), children=[hall_cell("board1", -255), hall_cell("board2", 255)],
                active=False)


def hall_video_line():
    return node("videoitem", rect((1080, 480)), children=[
        node("board", rect((980, 420)), image("btn_orange", raycast=True, sliced=True), children=[
            node("icon", rect((180, 144), (-300, 0)), image("video", bundle=GAMERUN, aspect=True)),
            node("des", rect((560, 140), (90, 0)), text("", 54, WHITE))])], active=False)


def hall_page(name, extra=()):
    ref = "sr/grid/" + name
    return node(name, rect((1080, 1560)), touch(), {"type": "RectMask2D"},
                {"type": "UGUICtrl_AllScroll", "content": {"ref": ref + "/grid"}, "viewport": {"ref": ref},
                 "horizontal": False, "vertical": True, "movementType": 1, "inertia": True}, children=[
        node("grid", rect((1080, 1550), anchor=(0.5, 1), pivot=(0.5, 1)),
             {"type": "GridLayoutGroup", "cellSize": [1080, 480], "spacing": [0, 24], "constraint": 1,
              "constraintCount": 1, "childAlignment": 1, "padding": [0, 0, 24, 0]},
             children=[hall_video_line(), hall_line()]),
    ] + list(extra))


def hall_title(name, x, icon):
    return node(name, rect((420, 110), (x, 60), anchor=(0.5, 0)), touch(), children=[
        node("class1", rect((76, 76), (-110, 0)), image(icon)),
        node("des", rect((260, 80), (70, 0)), text("", 46, "#bdbdbd", LEFT)),
    ])


def hall():
    top = node("top", rect((0, 330), anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1)), image(color="#fffdf9", raycast=True),
               children=[
        node("title", rect((480, 110), (-20, -110), anchor=(0.5, 1)), text("", 46, INK)),
        node("menu", rect((120, 120), (100, -110), anchor=(0, 1)), image("gear", color=INK, raycast=True, aspect=True)),
        node("right", rect((250, 96), (-165, -110), anchor=(1, 1)), image("toast_bg", "#3d466033", sliced=True),
             children=[
                 node("coin", rect((84, 84), (-80, 0)), image("coin", aspect=True),
                      {"type": "Animator", "controller": "hallcoin"}),
                 node("text", rect((150, 80), (30, 0)), text("0", 46, INK)),
             ]),
        node("classRoot", stretch(), children=[hall_title("1", -240, "tab_all"), hall_title("2", 240, "tab_mine")]),
        node("line", rect((0, 3), anchor=(0, 0), anchor_max=(1, 0), pivot=(0.5, 0)), image(color="#ece6dc")),
    ])
    empty = node("emptyDes", rect((820, 200), (0, 200)), text("", 44, SOFT), active=False)
    strip = node("sr", rect((1080, 1560), (0, -350), anchor=(0.5, 1), pivot=(0.5, 1)), {"type": "RectMask2D"},
                 children=[node("grid", rect((2160, 1560), anchor=(0, 0.5), pivot=(0, 0.5)),
                                {"type": "GridLayoutGroup", "cellSize": [1080, 1560], "spacing": [0, 0],
                                 "constraint": 2, "constraintCount": 1, "childAlignment": 3,
                                 "padding": [0, 0, 0, 0]},
                                {"type": "UGUICtrl_AllScrollContainer", "itemNum": 2, "isAutoInit": True,
                                 "isStepByStep": True, "fixedTime": 0.3, "isUseSecondOnCenter": True,
                                 "SecondOnCenterAimValue": 120},
                                children=[hall_page("board1"), hall_page("board2", [empty])])])
    return node("UGUI_Hall", stretch(), image(color=PAPER, raycast=True), {"type": "CanvasGroup", "alpha": 1.0},
                {"type": "Animator", "controller": "hall"}, children=[strip, top])


def hall_coin_controller():
    pulse = [[0, 1], [0.08, 1.28], [0.22, 1]]
    return {"layers": [{"name": "Base", "defaultState": "Idle", "states": [
        {"name": "Idle"},
        {"name": "coinsAmt", "clip": {"length": 0.22, "curves": [{"path": "", "property": "scale", "keys": pulse}]}}]}]}


# The menu ----------------------------------------------------------------------------------------------------

def menu_cell(name, x, y, icon, color=None):
    return node(name, rect((240, 220), (x, y)), image("panel", "#f4f2fa", raycast=True, sliced=True), children=[
        node("icon", rect((110, 110), (0, 30)), image(icon, color or WHITE, aspect=True)),
        node("des", rect((230, 70), (0, -62)), text("", 34, SOFT)),
    ])


def menu():
    notify = node("notify", rect((760, 130), (0, -300)), children=[
        node("icon", rect((80, 80), (-330, 0)), image("icon_notify", aspect=True)),
        node("des", rect((440, 90), (-60, 0)), text("", 44, INK, LEFT)),
        node("select", rect((120, 64), (300, 0)), image("toggle_bg", "#d3cfe0", sliced=True), children=[
            node("up", stretch(), {"type": "Image", "color": "#48bf38", "raycastTarget": False,
                                   "sprite": {"bundle": COMMON, "asset": "toggle_bg"}, "imageType": 3,
                                   "fillMethod": 0, "fillOrigin": 0, "fillAmount": 1.0}),
            node("point", rect((56, 56), (31.54, 0)), image("toggle_knob", aspect=True)),
            node("click", rect((170, 110)), touch()),
        ]),
    ])
    top = node("top", rect((0, 200), anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1)), children=[
        node("back", rect((110, 110), (70, -90), anchor=(0, 1)), image("arrow_back", aspect=True),
             children=[node("click", stretch(-20), touch())]),
        node("title", rect((420, 100), (0, -90), anchor=(0.5, 1)), text("", 62)),
        node("coins", rect((220, 90), (-150, -90), anchor=(1, 1)), image("toast_bg", "#3d466022", sliced=True),
             children=[node("icon", rect((70, 70), (-62, 0)), image("coin", aspect=True)),
                       node("des", rect((130, 70), (30, 0)), text("0", 40))]),
    ])
    grid = node("grid", rect((800, 820), (0, -110)), children=[
        menu_cell("help", -135, 250, "icon_help"),
        menu_cell("email", 135, 250, "icon_mail"),
        menu_cell("good", -135, 10, "icon_like"),
        menu_cell("rate", 135, 10, "star_on"),
        notify,
    ])
    board = node("menu", rect((900, 1160)), image("panel", raycast=True, sliced=True), children=[top, grid])
    day = node("daySet", rect((760, 110), (0, -700)), image("panel", "#f4f2fa", sliced=True), children=[
        node("text", rect((260, 80), (-220, 0)), text("0", 40, INK, LEFT)),
        node("click", rect((180, 84), (60, 0)), image("btn_blue", raycast=True, sliced=True),
             children=[node("des", stretch(), text("Day", 36, WHITE))]),
        node("addcoins", rect((180, 84), (270, 0)), image("btn_orange", raycast=True, sliced=True),
             children=[node("des", stretch(), text("+200", 36, WHITE))]),
    ])
    return page("UGUI_Menu", "menu", [board, day]), controller("menu")


# The coin pages ----------------------------------------------------------------------------------------------

def buy():
    title = node("title", rect((760, 110), (0, -130), anchor=(0.5, 1)), children=[
        node("des", rect((520, 100), (-110, 0)), text("", 58, INK, LEFT)),
        node("icon", rect((64, 64), (190, 0)), image("coin", aspect=True)),
        node("coins", rect((140, 80), (300, 0)), text("0", 42, GOLD, LEFT)),
    ])
    board = panel((860, 1140), children=[
        title,
        node("frame", rect((520, 520), (0, 120)), image("cell_bg", bundle=KIND, sliced=True)),
        node("gray", rect((460, 460), (0, 120)), image(aspect=True)),
        node("buy", rect((600, 140), (0, -250)), image("btn_green", raycast=True, sliced=True), children=[
            node("des", rect((260, 100), (-150, 0)), text("", 52, WHITE)),
            coin_amount("price", (300, 100), (130, 0), "0", 48, "board/buy/price", WHITE),
        ]),
        node("video", rect((600, 120), (0, -410)), image("btn_orange", raycast=True, sliced=True), children=[
            node("icon", rect((96, 76), (-210, 0)), image("video", bundle=GAMERUN, aspect=True)),
            node("des", rect((400, 100), (40, 0)), text("", 42, WHITE)),
            node("click", stretch(), touch()),
        ], active=False),
        close_button(),
    ])
    return page("UGUI_Buy", "buy", [board]), controller()


def guidecoins():
    board = panel((860, 1000), children=[
        node("title", rect((760, 110), (0, -90), anchor=(0.5, 1)), text("", 60)),
        node("icon", rect((220, 190), (0, 180)), image("coin_stack", aspect=True)),
        node("content1", rect((760, 80), (0, 20)), text("", 44)),
        node("content2", rect((760, 70), (0, -50)), text("", 38, "#e0604a")),
        node("content3", rect((760, 70), (0, -140)), text("", 36, SOFT)),
        node("watch", rect((600, 140), (0, -320)), image("btn_green", raycast=True, sliced=True), children=[
            node("icon", rect((96, 76), (-210, 0)), image("video", bundle=GAMERUN, aspect=True)),
            node("des", rect((420, 100), (40, 0)), text("", 48, WHITE))]),
        close_button(),
    ])
    return page("UGUI_GuideCoins", "guidecoins", [board]), controller()


def videoclaim():
    board = panel((820, 860), children=[
        node("title", rect((700, 110), (0, -90), anchor=(0.5, 1)), text("", 62)),
        node("glow", rect((520, 230), (0, 110)), image("panel", "#fff4d6", sliced=True)),
        coin_amount("price", (600, 200), (0, 110), "0", 96, "board/price", GOLD),
        node("claim", rect((560, 140), (0, -280)), image("btn_green", raycast=True, sliced=True),
             children=[node("des", stretch(), text("", 54, WHITE))]),
    ])
    return page("UGUI_VideoClaim", "videoclaim", [board]), controller()


def coins():
    root = node("coinsRoot", stretch(), children=[
        node("coinPre", rect((72, 72)), image("coin", aspect=True), active=False)])
    overlay = node("UGUI_Coins", stretch(), {"type": "CanvasGroup", "alpha": 1.0, "interactable": False,
                                             "blocksRaycasts": False},
                   {"type": "Animator", "controller": "coins"}, children=[root])
    return overlay, controller(pop=None)


def write(folder, name, doc, ctrl_name, ctrl, deps, extra=None):
    d = os.path.join(ROOT, folder)
    os.makedirs(d, exist_ok=True)

    def dump(file, data, indent=1):
        with open(os.path.join(d, file), "w") as f:
            json.dump(data, f, indent=indent, ensure_ascii=False)
            f.write("\n")
    dump(name + ".prefab.json", doc)
    dump(ctrl_name + ".controller.json", ctrl)
    for file, data in (extra or {}).items():
        dump(file, data)
    dump("bundle.json", {"dependencies": deps})


def main():
    write("ugui_hall", "UGUI_Hall", hall(), "hall", controller(pop=None), [KIND, COMMON, GAMERUN],
          {"hallcoin.controller.json": hall_coin_controller()})
    doc, ctrl = menu()
    write("ugui_menu", "UGUI_Menu", doc, "menu", ctrl, [COMMON])
    for folder, name, ctrl_name, make in (("ugui_buy", "UGUI_Buy", "buy", buy),
                                          ("ugui_guidecoins", "UGUI_GuideCoins", "guidecoins", guidecoins),
                                          ("ugui_videoclaim", "UGUI_VideoClaim", "videoclaim", videoclaim),
                                          ("ugui_coins", "UGUI_Coins", "coins", coins)):
        doc, ctrl = make()
        write(folder, name, doc, ctrl_name, ctrl, [KIND, COMMON, GAMERUN])


if __name__ == "__main__":
    main()
