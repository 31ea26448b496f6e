#!/usr/bin/env python3
"""Writes the page templates of the photo import and the video offers into content/pages/.

    python3 tools/pagegen/import_pages.py

Pages: ugui_impcamera, ugui_checkbox, ugui_wait, ugui_impvideo, ugui_picvideo, ugui_videoloading, laid out for a
1080 x 1920 portrait screen. The files it writes are the sources the bundler packs; edit this script and run it
again rather than editing them by hand.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "pages")
COMMON = "single/normalatlas/pub_common"
GAMERUN = "single/normalatlas/pub_gamerun"

INK = "#4a3f6b"
SOFT_INK = "#8a7fa8"


def rect(size, pos=(0, 0), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(pos)}


def stretch():
    return rect((0, 0), anchor=(0, 0), anchor_max=(1, 1))


def image(asset=None, color="#ffffff", bundle=COMMON, raycast=False, sliced=False, keep_aspect=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if asset:
        c["sprite"] = {"bundle": bundle, "asset": asset}
    if sliced:
        c["imageType"] = 1
    if keep_aspect:
        c["preserveAspect"] = True
    return c


def text(size, color="#ffffff"):
    return {"type": "Text", "text": "", "fontSize": size, "alignment": 4, "color": color, "raycastTarget": False,
            "horizontalOverflow": 0, "verticalOverflow": 1}


def node(name, *components, children=()):
    n = {"name": name, "layer": "UI", "components": list(components)}
    if children:
        n["children"] = list(children)
    return n


def page(name, controller, children, dim="#1e1a2e99"):
    return node(name, stretch(), {"type": "CanvasGroup", "alpha": 1.0, "interactable": True, "blocksRaycasts": True},
                image(color=dim, raycast=True), {"type": "Animator", "controller": controller}, children=children)


def controller(pop=True):
    enter = [{"path": "", "property": "canvasGroup.alpha", "keys": [[0, 0], [0.26, 1]]}]
    if pop:
        enter.append({"path": "board", "property": "scale", "keys": [[0, 0.85], [0.18, 1.04], [0.26, 1]]})
    return {"layers": [{"name": "Base", "defaultState": "Enter", "states": [
        {"name": "Enter", "clip": {"length": 0.26, "curves": enter}},
        {"name": "Exit", "clip": {"length": 0.18, "curves": [
            {"path": "", "property": "canvasGroup.alpha", "keys": [[0, 1], [0.18, 0]]}]}},
        {"name": "Update", "clip": {"length": 1, "loop": True, "curves": []}}]}]}


def button(name, size, pos, asset, color, label_size=0, label_color="#ffffff", anchor=(0.5, 0.5), icon=None):
    children = []
    if icon:
        children.append(node("icon", rect(icon[1], icon[2]), image(icon[0], bundle=icon[3], keep_aspect=True)))
    if label_size:
        children.append(node("des", rect((size[0] - 40, size[1] - 20), (icon[4] if icon else 0, 0)),
                             text(label_size, label_color)))
    return node(name, rect(size, pos, anchor), image(asset, color, raycast=True, sliced=asset in ("panel", "btn_green", "btn_grey", "btn_blue", "btn_orange")),
                children=children)


def close_button(pos=(-40, -40), backdrop=None):
    extra = [image("panel", backdrop, sliced=True)] if backdrop else []
    return node("close", rect((110, 110), pos, anchor=(1, 1)), *extra,
                children=[node("click", stretch(), image("close", raycast=True, keep_aspect=True))])


def write(folder, name, doc, ctrl_name, ctrl):
    d = os.path.join(ROOT, folder)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name + ".prefab.json"), "w") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")
    with open(os.path.join(d, ctrl_name + ".controller.json"), "w") as f:
        json.dump(ctrl, f, indent=1)
        f.write("\n")
    with open(os.path.join(d, "bundle.json"), "w") as f:
        json.dump({"dependencies": [GAMERUN, COMMON]}, f, indent=1)
        f.write("\n")


def impcamera():
    slider = node("Slider", rect((760, 56), (0, -420)), image("slider_bg", raycast=True, sliced=True),
                  {"type": "Slider", "minValue": 6, "maxValue": 10, "wholeNumbers": True, "value": 10,
                   "fillRect": {"ref": "board/Slider/fill/bar"}, "handleRect": {"ref": "board/Slider/handles/knob"},
                   "onValueChangedTargets": [{"ref": "board/Slider"}],
                   "onValueChangedMethods": ["ValueChangeEvent.ChangeEvent"]},
                  {"type": "ValueChangeEvent"},
                  children=[
                      node("fill", rect((-16, -16), anchor=(0, 0), anchor_max=(1, 1)),
                           children=[node("bar", stretch(), image("slider_fill", "#7bd88f", sliced=True))]),
                      node("handles", rect((-56, 0), anchor=(0, 0), anchor_max=(1, 1)),
                           children=[node("knob", rect((96, 96)), image("slider_knob", keep_aspect=True))]),
                      node("text1", rect((300, 60), (-230, -80)), text(40, "#d9d3ee")),
                      node("text2", rect((300, 60), (230, -80)), text(40, "#d9d3ee")),
                  ])
    bottom = node("bottom", rect((1080, 300), (0, 230), anchor=(0.5, 0)), children=[
        button("import", (150, 150), (-330, 0), "btn_blue", "#ffffff",
               icon=("album", (96, 96), (0, 0), COMMON, 0)),
        node("done", rect((220, 220), (0, 0)), image("shutter", raycast=True, keep_aspect=True)),
        button("cameraDir", (150, 150), (330, 0), "btn_blue", "#ffffff",
               icon=("switch_camera", (96, 96), (0, 0), COMMON, 0)),
    ])
    finish = node("finish", rect((1080, 300), (0, 230), anchor=(0.5, 0)), children=[
        button("cancel", (400, 140), (-230, 0), "btn_grey", "#ffffff", label_size=48),
        button("done", (400, 140), (230, 0), "btn_green", "#ffffff", label_size=48),
    ])
    board = node("board", stretch(), children=[
        node("frame", rect((960, 960), (0, 200)), image("panel", "#3b3456", sliced=True)),
        node("camera", rect((900, 900), (0, 200)), {"type": "RawImage", "color": "#4a4a4a", "raycastTarget": False}),
        slider, bottom, finish, close_button((-60, -80), backdrop="#d9d3ee"),
    ])
    return page("UGUI_ImpCamera", "impcamera", [board], dim="#2b2640")


def checkbox():
    board = node("board", rect((860, 800)), image("panel", sliced=True, raycast=True), children=[
        node("title", rect((760, 300), (0, -190), anchor=(0.5, 1)), children=[
            node("icon", rect((130, 130), (0, 70)), image("camera", INK, keep_aspect=True)),
            node("des", rect((720, 130), (0, -70)), text(46, INK)),
        ]),
        button("set", (600, 140), (0, -90), "btn_green", "#ffffff", label_size=48),
        button("cancel", (600, 120), (0, -270), "btn_grey", "#ffffff", label_size=42),
    ])
    return page("UGUI_CheckBox", "checkbox", [board])


def wait():
    dots = [node("dot%d" % i, rect((34, 34), (-70 + 70 * i, -90)), image("red_dot", "#ffffff", keep_aspect=True))
            for i in range(3)]
    board = node("board", rect((420, 360)), image("panel", sliced=True), children=[
        node("icon", rect((150, 150), (0, 40)), image("camera", INK, keep_aspect=True))] + dots)
    return page("UGUI_Wait", "wait", [board], dim="#000000aa")


def offer(name, ctrl, icon, gray=False):
    children = [
        node("title", rect((760, 110), (0, -110), anchor=(0.5, 1)), text(66, INK), children=[
            node("content", rect((760, 100), (0, -110)), text(38, SOFT_INK))]),
    ]
    if gray:
        children.append(node("gray", rect((360, 360), (0, 50)), image(color="#ffffff", keep_aspect=True)))
    else:
        children.append(node("icon", rect((280, 280), (0, 70)), image(icon, INK, keep_aspect=True)))
    children.append(node("video", rect((700, 170), (0, -290)), image("panel", "#48bf38", raycast=True, sliced=True),
                         children=[
                             node("icon", rect((100, 80), (-250, 0)),
                                  image("video", bundle=GAMERUN, keep_aspect=True)),
                             node("des1", rect((520, 64), (50, 30)), text(46)),
                             node("des2", rect((520, 54), (50, -34)), text(30, "#f1ffe9")),
                         ]))
    children.append(close_button())
    board = node("board", rect((860, 980)), image("panel", sliced=True, raycast=True), children=children)
    return page(name, ctrl, [board])


def videoloading():
    dots = [node("dot%d" % i, rect((34, 34), (-70 + 70 * i, -90)), image("red_dot", "#ffffff", keep_aspect=True))
            for i in range(3)]
    board = node("board", rect((420, 360)), image("panel", "#3b3456", sliced=True, raycast=True), children=[
        node("icon", rect((170, 130), (0, 40)), image("video", bundle=GAMERUN, keep_aspect=True))] + dots)
    return page("UGUI_VideoLoading", "videoloading", [board], dim="#00000066")


def main():
    write("ugui_impcamera", "UGUI_ImpCamera", impcamera(), "impcamera", controller(pop=False))
    write("ugui_checkbox", "UGUI_CheckBox", checkbox(), "checkbox", controller())
    write("ugui_wait", "UGUI_Wait", wait(), "wait", controller(pop=False))
    write("ugui_impvideo", "UGUI_ImpVideo", offer("UGUI_ImpVideo", "impvideo", "camera"), "impvideo", controller())
    write("ugui_picvideo", "UGUI_PicVideo", offer("UGUI_PicVideo", "picvideo", None, gray=True), "picvideo",
          controller())
    write("ugui_videoloading", "UGUI_VideoLoading", videoloading(), "videoloading", controller())


if __name__ == "__main__":
    main()
