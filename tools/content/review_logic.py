"""The reviewer's hand-made Logic questions "A + B = ?": two pictures and what they make.
Each: (name, EN, RU, first emoji, second emoji, the answer's emoji for the solved picture)."""

HAND = [
]
