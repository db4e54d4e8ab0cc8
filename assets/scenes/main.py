"""Title screen: the salon mirror, both girls, the logo, a big Play button and, on the
counter in front of the girls, Rate Us and More Games. The sound toggle (code-made) sits
at (196.52, 772.68), left of Play."""

from scene import Scene, node, sprite, include, pop_in, pulse, bob


def scenes():
    s = Scene("Main.csb")
    r = s.root
    r.add(sprite("bg", "bg/main.png", at=(320, 480)))
    # Until "title" plays (1.5 s after the fade) the screen shows these fields: the same as
    # the first frame of "title", so nothing jumps when it starts.
    logo = r.add(sprite("logo", "ui/logo.png", at=(320, 1100), scale=0.56))
    r.add(include("Girl1", "Char_G1_Main.csb", at=(170, 118), scale=0.9))
    r.add(include("Girl2", "Char_G2_Mian.csb", at=(470, 118), scale=0.9))
    r.add(sprite("shelf", "ui/shelf.png", at=(320, 80)))
    twinkles = [r.add(sprite(f"twinkle{k}", "ui/twinkle.png", at=at, scale=0))
                for k, at in enumerate(((96, 640), (560, 600), (230, 520), (420, 660), (600, 420), (40, 420)))]
    play = r.add(sprite("play", "ui/playBig.png", at=(404, 764), scale=0))
    rate = r.add(sprite("rateUs", "ui/rateUs.png", at=(170, 72), scale=0))
    more = r.add(sprite("moreGames", "ui/moreGames.png", at=(470, 72), scale=0))

    # "title" (played once, 0.67 s): the logo drops in, the buttons pop up one by one
    s.animation("title", 0, 40)
    s.key(logo, "position", (0, (320, 1100), "out"), (24, (320, 880), "inOut"), (32, (320, 896), "inOut"))
    pop_in(s, play, 8, 30)
    pop_in(s, rate, 14, 36)
    pop_in(s, more, 18, 40)
    # "ani1" (loops, 2 s): the logo floats, Play breathes
    s.animation("ani1", 40, 160)
    bob(s, logo, 40, 160, (320, 896), dy=6)  # clear of Play below and the screen's top
    pulse(s, play, 40, 160, amount=0.07)
    s.key(rate, "rotation", (40, 0, "inOut"), (70, -3, "inOut"), (100, 3, "inOut"), (130, 0))
    for k, t in enumerate(twinkles):
        a = 40 + k * 12
        keys = [(a, 0.3, "inOut"), (a + 30, 0.9, "inOut"), (a + 60, 0.3)]
        if a > 40:
            keys.insert(0, (40, 0.3))
        if a + 60 < 160:
            keys.append((160, 0.3))
        s.key(t, "scale", *keys)
        s.key(t, "rotation", (40, 0), (160, 90 if k % 2 else -90))
        s.key(t, "scale", (0, 0))  # hidden while the title comes in
    return [s]
