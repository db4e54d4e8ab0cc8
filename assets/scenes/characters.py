"""The girls' character files: the title-screen poses and one file per activity.
The make-up scene runs its girl's timeline twice, so that file is authored at half speed."""

from character import character_file, main_menu_file, portrait_file


def scenes():
    out = [main_menu_file("Char_G1_Main.csb", "girl1"),
           main_menu_file("Char_G2_Mian.csb", "girl2"),
           # for screens that must not hold the targets' names (the activity selection)
           portrait_file("girl1Portrait.csb", "girl1"),
           portrait_file("girl2Portrait.csb", "girl2")]
    for n in (1, 2):
        g = f"girl{n}"
        out += [character_file(f"Char_g{n}HairSpa.csb", g, "spa"),
                character_file(f"Char_g{n}HairStyle.csb", g, "style"),
                character_file(f"Char_g{n}Makeup.csb", g, "makeup", plays_at=2),
                character_file(f"Char_g{n}DressUp.csb", g, "dress")]
    return out
