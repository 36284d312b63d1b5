"""The reviewer's wider Eyes bands: where the eyes alone say too little (two dots on yellow
fit a cat, a lion, a tiger and a chick), the band takes in a little more of the face -- the
ears, the brows, a hat, a mane -- chosen by looking at the picture. The eyes are still found
in the shapes; each entry only says how far the band reaches around them.

NAMES holds the faces named here for Eyes alone (like the people of review_names.py, used for
nothing else).

CODE: (above, below, width), fractions of the emoji's side: how far over and under the eyes
the band reaches and how wide it is at least (0: as the eyes need). draw_eyes.eyes_crop cuts
it wider still to keep it within EYES_WIDE_HEIGHT pixels high.
"""

NAMES = {
    "1f385": ("SANTA", "САНТА"),  # Santa Claus: Санта, as Russians call him (not Дед Мороз)
}

CONTEXT = {
    # Animal faces whose word is half of a Face answer (CAT|DOG...): their own Eyes question.
    "1f431": (0.30, 0.00, 0),  # cat: the tabby stripes and the pointed ears
    "1f436": (0.30, 0.00, 0),  # dog: the floppy ears
    "1f437": (0.30, 0.00, 0),  # pig: the ears and the top of the snout
    "1f42e": (0.25, 0.15, 0),  # cow: the horns and the top of the muzzle
    "1f98a": (0.30, 0.00, 0),  # fox: the red-lined ears
    "1f43a": (0.30, 0.00, 0),  # wolf: the ears and the pale mask
    "1f435": (0.20, 0.10, 1.0),  # monkey: the ears either side and the heart-shaped face
    "1f43c": (0.15, 0.00, 0),  # panda: the eye patches and the black ears
    "1f43b": (0.25, 0.08, 0),  # bear: the round ears and the top of the muzzle
    "1f42d": (0.35, 0.00, 0),  # mouse: the big round pink ears
    "1f981": (0.30, 0.00, 0),  # lion: the mane
    "1f42f": (0.30, 0.00, 0),  # tiger: the black stripes and the ears
    "1f434": (0.30, 0.05, 0),  # horse: the ears and the black mane
    "1f993": (0.35, 0.10, 0),  # zebra: the stripes and the ears
    # People and fantasy faces: what they wear or what they have says who they are.
    "1f477": (0.30, 0.05, 0),  # builder: the hard hat
    "1f9dd": (0.30, 0.05, 0),  # elf: the pointed ears
    "1f9de": (0.35, 0.05, 0),  # genie: the turban with its jewel, the blue skin
    "1f9d9": (0.35, 0.05, 0),  # wizard: the pointed hat, the grey hair, the staff's top
    "1f476": (0.30, 0.08, 0),  # baby: the curl on a bare round head
    "1f385": (0.30, 0.15, 0),  # Santa: the red hat's white trim, the moustache
    "1f47c": (0.47, 0.05, 0),  # angel: the whole halo
    "1f9da": (0.30, 0.12, 0),  # fairy: the wings either side
    # Looked at with a wider band and still dropped (review_drops.py says why; СУПЕРГЕРОЙ is
    # not in hunspell-ru).
    "1f9b8": (0.30, 0.05, 0),  # superhero: the blue mask
    "1f9b9": (0.30, 0.05, 0),  # villain: a red mask
    "1f934": (0.30, 0.05, 0),  # prince: a crown
    "1f478": (0.45, 0.05, 0),  # princess: a tiara on long hair
}
