"""Every file name the game loads by a fixed name, as the code writes it (looked up through
the search paths), and what the code looks up inside the scene files it loads."""

SCENES = ["Main.csb", "Char_G1_Main.csb", "Char_G2_Mian.csb", "Selection.csb", "LevelSelection.csb",
          "LevelSelectionG2.csb", "HairSpa.csb", "HairSpaG2.csb", "Char_g1HairSpa.csb",
          "Char_g2HairSpa.csb", "HairStyle.csb", "HairStyleG2.csb", "Char_g1HairStyle.csb",
          "Char_g2HairStyle.csb", "Makeupg1.csb", "MakeupG2.csb", "Char_g1Makeup.csb",
          "Char_g2Makeup.csb", "DressUpG1.csb", "DressUpG2.csb", "Char_g1DressUp.csb",
          "Char_g2DressUp.csb", "mainAdPort.csb", "exitMenu.csb", "exitMenuPort.csb"]

# the activity scenes are written with the activities; the rest come from the art build
ACTIVITY_SCENES = ["HairSpa.csb", "HairSpaG2.csb", "HairStyle.csb", "HairStyleG2.csb", "Makeupg1.csb",
                   "MakeupG2.csb", "DressUpG1.csb", "DressUpG2.csb"]

IMAGES = ["adLoading/bg.png", "adLoading/title.png", "adLoading/strip.png", "adLoading/bar.png",
          "black.png", "soundOn.png", "soundOff.png"]
ITEM_FOLDERS = ["HairStyles/item_0/"] + [f"MakeUpG1/item_{c}/" for c in range(4)] + \
               [f"dressUp/item_{c}/" for c in range(4)]
ITEMS = [f"{folder}{sub}{i}.png" for folder in ITEM_FOLDERS for sub in ("", "small/") for i in range(12)]

PARTICLES = ["particles/playHeart.plist", "particles/click_1.plist", "particles/click.plist",
             "particles/bubbleOnStart1.plist", "particles/dryerComplete.plist", "particles/bubble.plist",
             "particles/moveParticle.plist", "particles/endScene.plist", "particles/dressSparkle.plist",
             "particles/complition.plist", "particles/explosion_0.plist"]
# systems the game only ever resets: they must stop emitting by themselves
BURSTS = ["particles/click_1.plist", "particles/click.plist", "particles/bubbleOnStart1.plist",
          "particles/dryerComplete.plist", "particles/bubble.plist", "particles/endScene.plist",
          "particles/dressSparkle.plist", "particles/complition.plist", "particles/explosion_0.plist"]
TRAILS = ["particles/playHeart.plist", "particles/moveParticle.plist"]

SOUNDS = ["sounds/bg.mp3", "sounds/welcome.mp3", "sounds/selection.mp3", "selection.mp3",
          "sounds/choose-girl.mp3", "sounds/choose-level.mp3", "sounds/Spa_start.mp3", "sounds/shampo.mp3",
          "sounds/shower.mp3", "sounds/rubbing.mp3", "sounds/completion.mp3", "sounds/oil.mp3",
          "sounds/Hair_style_start.mp3", "sounds/verygood.mp3", "sounds/amazing.mp3"] + \
         [f"sounds/dressup/{n}.mp3" for n in range(5)] + \
         ["applyItem.mp3", "selectitem.mp3", "sounds/randomly_choice_is_perfect.mp3",
          "sounds/randomly_great_work.mp3", "sounds/randomly_iam_just_loving_it.mp3",
          "sounds/randomly_Thankyou.mp3"] + [f"dress-up/ex_{n}.mp3" for n in range(4)] + \
         ["sounds/randomly_youdone_it_well.mp3", "sounds/randomly-chioce_is Best.mp3",
          "sounds/randomly-this_is_so_cute.mp3", "sounds/randomly-thnk_u.mp3", "sounds/camera.mp3"]

# --- what the code looks up ------------------------------------------------------------------

GIRL_PATHS = ["MainB/hairB/h1", "MainB/hairB/h2", "MainB/hairB/h3", "MainB/hairB/strightHair",
              "MainB/hairB/hair", "MainB/shampo_JhagB/jhag", "MainB/shampo_JhagB/water_drops",
              "MainB/lipB/lip", "MainB/blushB/blush", "MainB/EyeShadeB/eyeshade", "MainB/lenzB/lens",
              "MainB/neclesB/Sprite_6", "MainB/earingB/Sprite_3", "MainB/glassessB/Sprite_4",
              "MainB/capB/Sprite_2"]

# file -> (node paths, animations, frames that goto-frame uses)
CONTRACT = {
    "Main.csb": (["Girl1", "Girl2", "play", "moreGames", "rateUs"], ["title", "ani1"], []),
    "Char_G1_Main.csb": (GIRL_PATHS, ["ani1", "Breathanim"], []),
    "Char_G2_Mian.csb": (GIRL_PATHS, ["breath"], []),
    "Selection.csb": (["girl1", "girl2", "select_1", "select_2", "left", "right"], ["next"], [30]),
    "LevelSelection.csb": (["btn1", "btn2", "btn3", "btn4", "Sprite_6"], ["ani2", "ani1"], []),
    "LevelSelectionG2.csb": (["btn1", "btn2", "btn3", "btn4", "Sprite_6"], ["ani2", "ani1"], []),
    "mainAdPort.csb": (["ad", "ad/cross", "newImg", "newImg/newAppImages", "privacyBtn", "modal/cross",
                        "modal/link", "modal/btnOk"],
                       ["adIncoming", "adOutGoing", "policyInComing", "policyOutGoing"], [0]),
    "exitMenu.csb": (["text", "text/yes", "text/no", "text/Sprite_1"], ["exitIn", "exitOut"], [0]),
    "exitMenuPort.csb": (["text", "text/yes", "text/no", "text/rateus", "text/exitAd_0", "text/exitAd_1"],
                         ["exitIn", "exitOut"], [0]),
}
for _g in (1, 2):
    for _act in ("HairSpa", "HairStyle", "Makeup", "DressUp"):
        CONTRACT[f"Char_g{_g}{_act}.csb"] = (GIRL_PATHS, ["anim1"], [])

# nodes whose properties the code sets: no timeline may key them
CODE_OWNED = {"Selection.csb": ["select_1", "select_2"],
              "mainAdPort.csb": ["newImg", "newImg/newAppImages", "privacyBtn", "modal/link"]}
for _f, (_paths, _, _) in CONTRACT.items():
    if _f.startswith("Char_"):
        CODE_OWNED[_f] = [p for p in GIRL_PATHS]

# hit-tested nodes in the art's own scene files: at least 88 x 88 units as drawn
TAP_TARGETS = {"Main.csb": ["play", "moreGames", "rateUs"],
               "Selection.csb": ["girl1", "girl2", "select_1", "select_2", "left", "right"],
               "LevelSelection.csb": ["btn1", "btn2", "btn3", "btn4", "Sprite_6"],
               "LevelSelectionG2.csb": ["btn1", "btn2", "btn3", "btn4", "Sprite_6"],
               "exitMenu.csb": ["text/yes", "text/no"],
               "exitMenuPort.csb": ["text/yes", "text/no", "text/rateus", "text/exitAd_0", "text/exitAd_1"],
               "mainAdPort.csb": ["ad/cross", "privacyBtn", "modal/cross", "modal/btnOk"]}
