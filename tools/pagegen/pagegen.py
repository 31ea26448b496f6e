#!/usr/bin/env python3
"""Writes the page templates of the consent, settings, help and app-tracking pages into content/pages/.

The templates are sources like any other (edit them by hand if you like); this script keeps their many
nested rectangles readable in one place. Run from the repository root: python3 tools/pagegen/pagegen.py
"""
import json
import os

COMMON = "single/normalatlas/pub_common"
INK = "#4a3f6b"
SOFT = "#8a7fa8"
GREEN = "#48bf38"
WHITE = "#ffffff"
MASK = "#1e1a2e99"
CENTRE, LEFT = 4, 3  # text anchors: middle centre, middle left


def rect(size, pos=(0, 0), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def image(asset=None, colour=WHITE, raycast=False, sliced=False, aspect=False, **extra):
    c = {"type": "Image", "color": colour, "raycastTarget": raycast}
    if asset:
        c["sprite"] = {"bundle": COMMON, "asset": asset}
    if sliced:
        c["imageType"] = 1
    if aspect:
        c["preserveAspect"] = True
    c.update(extra)
    return c


def text(value, size, colour=INK, align=CENTRE, kind="Text", raycast=False):
    return {"type": kind, "text": value, "fontSize": size, "alignment": align, "color": colour,
            "raycastTarget": raycast, "horizontalOverflow": 0, "verticalOverflow": 1}


def node(name, *components, children=()):
    n = {"name": name, "layer": "UI", "components": list(components)}
    if children:
        n["children"] = list(children)
    return n


def page_root(name, controller, children):
    return node(name, rect(None, stretch=True),
                {"type": "CanvasGroup", "alpha": 1.0, "interactable": True, "blocksRaycasts": True},
                {"type": "Animator", "controller": controller}, children=children)


def mask(raycast=True):
    return node("mask", rect(None, stretch=True), image(colour=MASK, raycast=raycast))


def close_button(pos):
    return node("close", rect((110, 110), pos, anchor=(1, 1)),
                children=[node("click", rect(None, stretch=True), image("close", raycast=True, aspect=True))])


def green_button(name, pos, size, label_node):
    return node(name, rect(size, pos), image("btn_green", raycast=True, sliced=True), children=[label_node])


def controller(board_path):
    pop = {"path": board_path, "property": "scale", "keys": [[0, 0.85], [0.18, 1.04], [0.26, 1]]}
    return {"layers": [{"name": "Base", "defaultState": "Enter", "states": [
        {"name": "Enter", "clip": {"length": 0.26, "curves": [
            {"path": "", "property": "canvasGroup.alpha", "keys": [[0, 0], [0.26, 1]]}, pop]}},
        {"name": "Exit", "clip": {"length": 0.18, "curves": [
            {"path": "", "property": "canvasGroup.alpha", "keys": [[0, 1], [0.18, 0]]}]}},
        {"name": "Update", "clip": {"length": 1, "loop": True, "curves": []}}]}]}


def dialog_controller():
    """A dialog's fade with its board popping in (and shrinking a little on the way out); no idle state."""
    def clip(length, alpha, scale):
        return {"length": length, "curves": [
            {"path": "", "property": "canvasGroup.alpha", "keys": alpha},
            {"path": "board", "property": "scale", "keys": scale}]}
    return {"layers": [{"name": "Base", "defaultState": "Enter", "states": [
        {"name": "Enter", "clip": clip(0.26, [[0, 0], [0.26, 1]], [[0, 0.85], [0.18, 1.04], [0.26, 1]])},
        {"name": "Exit", "clip": clip(0.18, [[0, 1], [0.18, 0]], [[0, 1], [0.18, 0.9]])}]}]}


def gdpr():
    shown = ("To continue playing, we need your confirmation of reading our PrivacyPolicy and agreeing with "
             "Quorvane's TermsofService. ")
    board = node("board", rect((900, 860)), image("panel", raycast=True, sliced=True), children=[
        node("icon", rect((150, 150), (0, -130), anchor=(0.5, 1)), image("icon_privacy", aspect=True)),
        node("title", rect((780, 380), (0, 40)), text(shown, 46, kind="UIHyperlinkText", raycast=True)),
        green_button("ok", (0, -300), (520, 140), node("des", rect(None, stretch=True), text("OK", 56, WHITE))),
    ])
    return page_root("UGUI_GDPR", "gdpr", [mask(), board]), controller("board")


def switch(name, y, icon):
    return node(name, rect((760, 130), (0, y)), children=[
        node("icon", rect((80, 80), (-330, 0)), image(icon, aspect=True)),
        node("des", rect((440, 90), (-60, 0)), text("", 46, align=LEFT)),
        node("select", rect((120, 64), (300, 0)), image("toggle_bg", "#d3cfe0", sliced=True), children=[
            node("up", rect(None, stretch=True), image("toggle_bg", GREEN, imageType=3, fillMethod=0, fillOrigin=0,
                                                       fillAmount=1.0)),
            node("point", rect((56, 56), (31.54, 0)), image("toggle_knob", aspect=True)),
            node("click", rect((170, 110)), image(colour="#ffffff00", raycast=True)),
        ]),
    ])


def grid_cell(name, x, y, icon, with_label=True, extra=()):
    children = [node("icon", rect((110, 110), (0, 30)), image(icon, aspect=True))]
    if with_label:
        children.append(node("des", rect((240, 70), (0, -62)), text("", 36, SOFT)))
    children.extend(extra)
    return node(name, rect((240, 220), (x, y)), image("panel", "#f4f2fa", raycast=True, sliced=True), children=children)


def settings():
    stars = [node("stars", rect((200, 60), (0, -62)), children=[
        node(f"star{i}", rect((56, 56), (-64 + 64 * i, 0)), image("star_on", aspect=True)) for i in range(3)])]
    board = node("board", rect((900, 1240)), image("panel", raycast=True, sliced=True), children=[
        node("title", rect((700, 110), (0, -90), anchor=(0.5, 1)), text("", 66)),
        close_button((-40, -40)),
        switch("notify", 390, "icon_notify"),
        switch("vibrate", 240, "icon_vibrate"),
        node("grid", rect((800, 480), (0, -130)), children=[
            grid_cell("help", -270, 120, "icon_help"),
            grid_cell("email", 0, 120, "icon_mail"),
            grid_cell("like", 270, 120, "icon_like"),
            grid_cell("rate", -135, -130, "star_on", with_label=False, extra=stars),
            grid_cell("privacy", 135, -130, "icon_privacy"),
        ]),
        node("daySet", rect((600, 100), (0, -500)), image("panel", "#f4f2fa", sliced=True), children=[
            node("text", rect((380, 80), (-90, 0)), text("0", 40, align=LEFT)),
            node("click", rect((160, 80), (200, 0)), image("btn_blue", raycast=True, sliced=True),
                 children=[node("des", rect(None, stretch=True), text("Day", 36, WHITE))]),
        ]),
    ])
    return page_root("UGUI_Set", "set", [mask(), board]), controller("board")


def help_page():
    def content(name, y, label, icon):
        return node(name, rect((760, 200), (0, y)), image("panel", "#f4f2fa", sliced=True), children=[
            node("icon", rect((110, 110), (-300, 0)), image(icon, aspect=True)),
            node(label, rect((560, 170), (70, 0)), text("", 40, align=LEFT)),
        ])
    layer = node("layer", rect(None, stretch=True), children=[
        node("title", rect((700, 110), (0, -90), anchor=(0.5, 1)), text("", 66)),
        close_button((-40, -40)),
        content("content1", 180, "des", "icon_help"),
        content("content2", -50, "des", "icon_like"),
        content("conten3", -280, "des3", "icon_privacy"),
    ])
    board = node("board", rect((900, 1000)), image("panel", raycast=True, sliced=True), children=[layer])
    return page_root("UGUI_Help", "help", [mask(), board]), controller("board")


def att_panel():
    bg0 = node("bg0", rect((810, 713)), image("panel", raycast=True, sliced=True), children=[
        node("title", rect((700, 300), (0, 140)), text("", 50, kind="LinkImageText")),
        node("des", rect((700, 200), (0, -80)), text("", 38, SOFT)),
        node("clickText", rect((500, 60), (0, -200)), text("Privacy Policy", 36, "#4f7fe0", raycast=True)),
        green_button("btn", (0, -290), (560, 130), node("label", rect(None, stretch=True), text("", 48, WHITE))),
    ])
    show = node("ShowBack", rect(None, stretch=True), children=[
        node("bg", rect(None, stretch=True), children=[bg0])])
    return (page_root("UGUI_AttPanel", "attpanel", [mask(), node("Animation", rect(None, stretch=True),
                                                                  children=[show])]),
            controller("Animation/ShowBack/bg/bg0"))


def att():
    lines = [node(str(i), rect((720, 110), (0, 330 - 125 * (i - 1))), text("", 40, align=LEFT)) for i in range(1, 6)]
    page1 = node("page1", rect(None, stretch=True), children=lines + [
        green_button("ok", (0, -400), (520, 140), node("des", rect(None, stretch=True), text("", 56, WHITE)))])
    board = node("board", rect((900, 1100)), image("panel", raycast=True, sliced=True),
                 children=[page1, close_button((-40, -40))])
    return page_root("UGUI_ATT", "att", [mask(), board]), controller("board")


def write_json(path, data):
    """One template file, its folder made when missing."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def write(folder, name, pair):
    template, ctrl = pair
    out = os.path.join("content", "pages", folder)
    ctrl_name = template["components"][2]["controller"]
    write_json(os.path.join(out, name + ".prefab.json"), template)
    write_json(os.path.join(out, ctrl_name + ".controller.json"), ctrl)
    write_json(os.path.join(out, "bundle.json"), {"dependencies": [COMMON]})


if __name__ == "__main__":
    write("ugui_gdpr", "UGUI_GDPR", gdpr())
    write("ugui_set", "UGUI_Set", settings())
    write("ugui_help", "UGUI_Help", help_page())
    write("ugui_attpanel", "UGUI_AttPanel", att_panel())
    write("ugui_att", "UGUI_ATT", att())
