#!/usr/bin/python3
"""Writes the SDK sample scenes (scenes/*.json) and the in-house ad view templates (Prefabs/*.json).

Run from anywhere: ./assets/samples/make_scenes.py. The layouts are for a 1080 x 1920 portrait
screen; every text uses the engine's default font.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
INK = "#20242C"
MUTED = "#4A5262"
WHITE = "#FFFFFF"


def rect(pos, size, anchor=(0.5, 1.0), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}


def text(name, tid, value, y, size=40, height=60, color=INK, align=3, width=1000, rich=False, x=0):
    return {"name": name, "transform": rect([x, y], [width, height]),
            "components": [{"type": "Text", "id": tid, "text": value, "fontSize": size, "alignment": align,
                            "color": color, "raycastTarget": False, "richText": rich}]}


def button(name, bid, label, pos, size=(480, 120), sprite="Art/UI/btn_green", anchor=(0.5, 1.0), active=True):
    obj = {"name": name, "transform": rect(pos, size, anchor),
           "components": [{"type": "Image", "sprite": sprite}, {"type": "Button", "id": bid}],
           "children": [{"name": "Label", "transform": stretch(),
                         "components": [{"type": "Text", "text": label, "fontSize": 40, "alignment": 4,
                                         "color": WHITE, "raycastTarget": False}]}]}
    if not active:
        obj["active"] = False
    return obj


def console(y_top=-1380, height=520, size=28):
    """The samples' console at the bottom of the screen: as many rows as its box holds, as many
    characters a row as fit at a generous average glyph width (0.62 em) of the default font; the
    wheel and a drag over it scroll."""
    lines = int((height - 20) // (size * 1.2))
    columns = int((1040 - 30) // (size * 0.62))
    return {"name": "Console", "transform": rect([0, y_top], [1040, height], pivot=[0.5, 1.0]),
            "components": [{"type": "Image", "sprite": "Art/UI/dim", "color": [1, 1, 1, 0.9], "raycastTarget": True},
                           {"type": "SampleConsoleView", "text": {"ref": "consoleText"}, "maxLines": lines,
                            "maxColumns": columns, "wheelRows": 3}],
            "children": [{"name": "ConsoleText", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                                               "sizeDelta": [-30, -20], "anchoredPosition": [0, 0]},
                          "components": [{"type": "Text", "id": "consoleText", "text": "", "fontSize": size, "alignment": 0,
                                          "color": WHITE, "raycastTarget": False, "richText": False}]}]}


# A sub-scene with little above it gives the console the rest of the screen.
TALL_CONSOLE = {"y_top": -560, "height": 1320}


def common():
    """Objects every sample scene carries: the camera, the event system and the SDK client (the
    first one is kept across scene loads, later ones remove themselves)."""
    return [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"type": "Transform", "position": [0, 0, -10]},
         "components": [{"type": "Camera", "orthographicSize": 9.6}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "QEVObject", "components": [{"type": "QEVCore", "appId": "qev-samples", "loginRetry": 20,
                                              "logRuntime": True, "requestTimeOut": 10}]},
    ]


def canvas(children, extra_components=()):
    return {"name": "Canvas", "transform": stretch(),
            "components": [{"type": "Canvas", "renderMode": 0, "sortingOrder": 10}] + list(extra_components),
            "children": [{"name": "Background", "transform": stretch(),
                          "components": [{"type": "Image", "sprite": "Art/UI/white", "color": "#EEF1F5", "raycastTarget": False}]}]
            + children}


def back():
    return button("btnBack", "backB", "Back", [150, -70], size=(220, 100), sprite="Art/UI/btn_grey", anchor=(0.0, 1.0))


def hub():
    objects = common()
    title = text("Title", "title", "QEV SDK samples", -70, size=56, height=90, align=4)
    rows = ["txtLoginStatus", "txtUpdateMessage", "txtDeviceId", "txtOS", "txtVersion", "txtPackageName", "txtSdkVersion",
            "txtIAPRevenue"]
    initial = {"txtLoginStatus": "Logging in...", "txtUpdateMessage": "", "txtIAPRevenue": ""}
    ui = [title]
    for i, name in enumerate(rows):
        ui.append(text(name, name, initial.get(name, ""), -170 - i * 62, size=36, height=58))
    ui.append(text("txtLog", "txtLog", "", -170 - len(rows) * 62, size=32, height=58, color=MUTED))
    buttons = [("btnAdsInhouse", "In-house ads"), ("btnLeaderboard", "Leaderboard"), ("btnNotification", "Notification"),
               ("btnApiTour", "API tour"), ("btnDuration", "Durations"), ("btnEventBatch", "Event batch")]
    for i, (name, label) in enumerate(buttons):
        col, row = i % 2, i // 2
        ui.append(button(name, name, label, [-260 + col * 520, -890 - row * 150]))
    ui.append(console())
    extra_scenes = {"btnApiTour": "QEVSampleScene", "btnDuration": "DurationSampleScene", "btnEventBatch": "EventBatchScene"}
    controller = {"name": "MainSampleController", "components": [
        {"type": "MainGameUI", "id": "gameUI", **{f: {"ref": f} for f in rows + ["txtLog", "btnAdsInhouse", "btnLeaderboard",
                                                                            "btnNotification"]}},
        {"type": "MainSampleController", "gameUI": {"ref": "gameUI"}}]
        + [{"type": "SceneButton", "button": {"ref": b}, "sceneName": s} for b, s in extra_scenes.items()]}
    objects += [{"name": "NotificationManager", "components": [{"type": "QEV.NotificationManager"}]}, canvas(ui), controller]
    return {"objects": objects}


def sub_scene(title, ui, components_object, console_box=None):
    objects = common()
    # Right of the Back button, so that a long title never runs under it.
    title_obj = text("Title", "title", title, -70, size=52, height=90, align=4, width=780, x=130)
    objects += [canvas([title_obj, back()] + ui + [console(**(console_box or {}))]), components_object,
                {"name": "BackController", "components": [{"type": "BackController", "btnBack": {"ref": "backB"}}]}]
    return {"objects": objects}


def ads_scene():
    ui = [text("TimeLabel", "timeLabel", "Total play time (s):", -180, size=40),
          text("TextTime", "textTime", "0", -250, size=56, height=80),
          button("btnShowInterstitial", "interB", "Interstitial", [-260, -400]),
          button("btnShowVideoAds", "videoB", "Rewarded video", [260, -400])]
    manager = {"name": "CustomAdsController", "components": [
        {"type": "CustomAdsController", "adInhouseController": {"ref": "inhouse"}}],
        "children": [
            {"name": "SampleIronSourceAdsController", "components": [{"type": "SampleIronSourceAdsController"}]},
            {"name": "SampleMAXAdsController", "components": [{"type": "SampleMAXAdsController"}]},
            {"name": "AdInhouseController", "components": [
                {"type": "AdInhouseController", "id": "inhouse",
                 "verticalInterstitialAdsTemplate": {"prefab": "samples/Prefabs/InterstitialPortrait"},
                 "landscapeInterstitialAdsTemplate": {"prefab": "samples/Prefabs/InterstitialLandscape"},
                 "verticalVideoAdsTemplate": {"prefab": "samples/Prefabs/VideoPortrait"},
                 "landscapeVideoAdsTemplate": {"prefab": "samples/Prefabs/VideoLandscape"}}]}]}
    holder = {"name": "AdSamples", "components": [
        {"type": "QEVAdsEventController"},
        {"type": "TestAdsController", "textTime": {"ref": "textTime"}, "btnShowInterstitial": {"ref": "interB"},
         "btnShowVideoAds": {"ref": "videoB"}}]}
    scene = sub_scene("In-house ads", ui, holder, TALL_CONSOLE)
    # The manager is a root object: the first one is kept across scene loads with its sources and
    # its in-house controller below it.
    scene["objects"].append(manager)
    return scene


def leaderboard_scene():
    ui = [{"name": "InputScore", "transform": rect([-170, -200], [600, 110]),
           "components": [{"type": "Image", "sprite": "Art/UI/white", "color": "#FFFFFF"},
                          {"type": "InputField", "id": "inputScore", "textComponent": {"ref": "inputText"},
                           "placeholder": {"ref": "inputHint"}}],
           "children": [{"name": "Placeholder", "transform": stretch(),
                         "components": [{"type": "Text", "id": "inputHint", "text": "Score", "fontSize": 40, "alignment": 3,
                                         "color": "#9AA0AA", "raycastTarget": False}]},
                        {"name": "Text", "transform": stretch(),
                         "components": [{"type": "Text", "id": "inputText", "text": "", "fontSize": 40, "alignment": 3,
                                         "color": INK, "raycastTarget": False}]}]},
          button("btnUpdateScore", "updateB", "Send score", [330, -200], size=(360, 110)),
          button("btnReload", "reloadB", "Reload", [330, -330], size=(360, 110), sprite="Art/UI/btn_orange"),
          {"name": "TxtLeaderboard", "transform": rect([0, -400], [1000, 960], pivot=[0.5, 1.0]),
           "components": [{"type": "Text", "id": "txtLeaderboard", "text": "", "fontSize": 38, "alignment": 0,
                           "color": INK, "raycastTarget": False, "richText": False}]}]
    holder = {"name": "LeaderboardController", "components": [
        {"type": "LeaderboardController", "txtLeaderboard": {"ref": "txtLeaderboard"}, "inputScore": {"ref": "inputScore"},
         "btnUpdateScore": {"ref": "updateB"}, "btnReload": {"ref": "reloadB"}}]}
    return sub_scene("Leaderboard", ui, holder)


def notification_scene():
    ui = [text("IdLabel", "idLabel", "Scheduled notification id:", -200, size=40),
          text("TxtId", "txtId", "", -270, size=56, height=80)]
    holder = {"name": "SendNotificationController", "components": [
        {"type": "SendNotificationController", "channelId": "demo_notification", "txtId": {"ref": "txtId"}}]}
    return sub_scene("Local notification", ui, holder, TALL_CONSOLE)


def tour_scene():
    ui = [text("Keys", "keys", "Esc: progress score   Backspace: events   Return: finished events", -180, size=30),
          text("Keys2", "keys2", "S / E: start / stop the map_1 stopwatch", -230, size=30),
          button("btnSample", "sampleB", "Run the tour", [0, -380], size=(560, 120))]
    holder = {"name": "QEVSample", "components": [{"type": "QEVSample", "btnSample": {"ref": "sampleB"}}]}
    return sub_scene("SDK API tour", ui, holder, TALL_CONSOLE)


def duration_scene():
    ui = [text("Keys", "keys", "S: start quest_1   C: can be done   E: done", -180, size=34)]
    holder = {"name": "DurationSample", "components": [{"type": "QEVDurationSample", "currentLevel": "1",
                                                        "taskNames": ["quest_1", "quest_2", "quest_3"]},
                                                       {"type": "Test"}]}
    return sub_scene("Durations and device", ui, holder, TALL_CONSOLE)


def event_batch_scene():
    ui = [text("Note", "note", "Opening this scene deleted every preference.", -180, size=34, color=MUTED),
          button("btnLogin", "loginB", "Login", [-260, -330]),
          button("btnSendEvent", "sendB", "Send events", [260, -330])]
    holder = {"name": "TestEventBatch", "components": [{"type": "TestEventBatch", "btnLogin": {"ref": "loginB"},
                                                        "btnSendEvent": {"ref": "sendB"}}]}
    return sub_scene("Event batch", ui, holder, TALL_CONSOLE)


def ad_view(kind, landscape):
    """A full-screen in-house ad view with its own canvas; the SDK shows copies of it."""
    size = [1920, 1080] if landscape else [1080, 1920]
    children = [{"name": "Dim", "transform": stretch(),
                 "components": [{"type": "Image", "sprite": "Art/UI/white", "color": "#000000E0"}]}]
    if kind == "interstitial":
        children.append({"name": "Creative", "transform": rect([0, 0], [size[0] * 0.9, size[1] * 0.8], anchor=(0.5, 0.5)),
                         "components": [{"type": "RawImage", "id": "img"}, {"type": "Button"}]})
        view = {"type": "QEVInterstitialAds", "adsImage": {"ref": "img"}, "closeBtn": {"ref": "close"},
                "countDownText": {"ref": "txt"}, "countDownCircle": {"ref": "circle"}, "waitTime": 5}
    else:
        frame = [1600, 900] if landscape else [810, 1440]
        children.append({"name": "Video", "transform": rect([0, 0], frame, anchor=(0.5, 0.5)),
                         "components": [{"type": "RawImage"}, {"type": "VideoPlayer", "id": "player", "isLooping": True},
                                        {"type": "Button"}]})
        children.append(button("Install", "install", "Install", [0, 160], size=(420, 120), anchor=(0.5, 0.0), active=False))
        view = {"type": "QEVVideoAds", "videoPlayer": {"ref": "player"}, "closeBtn": {"ref": "close"},
                "installBtn": {"ref": "install"}, "countDownText": {"ref": "txt"}, "countDownCircle": {"ref": "circle"},
                "width": 1280 if landscape else 720, "height": 720 if landscape else 1280}
    children += [
        {"name": "Circle", "transform": rect([-90, -90], [110, 110], anchor=(1.0, 1.0)),
         "components": [{"type": "Image", "id": "circle", "sprite": "Art/UI/btn_round", "color": "#3B3355", "imageType": 3,
                         "fillMethod": 4, "fillAmount": 1}]},
        {"name": "CountDown", "transform": rect([-90, -90], [110, 110], anchor=(1.0, 1.0)),
         "components": [{"type": "Text", "id": "txt", "text": "", "fontSize": 44, "alignment": 4, "color": WHITE,
                         "raycastTarget": False}]},
        {"name": "Close", "id": "close", "transform": rect([-90, -90], [110, 110], anchor=(1.0, 1.0)),
         "components": [{"type": "Image", "sprite": "Art/UI/btn_grey"}, {"type": "Button"}],
         "children": [{"name": "Label", "transform": stretch(),
                       "components": [{"type": "Text", "text": "X", "fontSize": 52, "alignment": 4, "color": WHITE,
                                       "raycastTarget": False}]}]}]
    return {"name": "FullScreenAd" if kind == "interstitial" else "VideoAd", "transform": stretch(),
            "components": [{"type": "Canvas", "renderMode": 0, "sortingOrder": 100,
                            "referenceResolution": size}, view],
            "children": children}


def write(path, data):
    with open(os.path.join(HERE, path), "w") as out:
        json.dump(data, out, indent=1)
        out.write("\n")


def main():
    write("scenes/MainSampleScene.json", hub())
    write("scenes/SampleAdsScene.json", ads_scene())
    write("scenes/LeaderBoardScene.json", leaderboard_scene())
    write("scenes/TestNotification.json", notification_scene())
    write("scenes/QEVSampleScene.json", tour_scene())
    write("scenes/DurationSampleScene.json", duration_scene())
    write("scenes/EventBatchScene.json", event_batch_scene())
    for kind, name in (("interstitial", "Interstitial"), ("video", "Video")):
        write(f"Prefabs/{name}Portrait.json", ad_view(kind, False))
        write(f"Prefabs/{name}Landscape.json", ad_view(kind, True))


if __name__ == "__main__":
    main()
