"""The reviewer's hand-made Logic questions "A + B = ?": two pictures and what they make.
Each: (name, EN, RU, first emoji, second emoji, the answer's emoji for the solved picture)."""

HAND = [
    ("goal", "GOAL", "ГОЛ", "26bd", "1f945", "1f945"),
    ("idea", "IDEA", "ИДЕЯ", "1f4a1", "1f9e0", "1f4a1"),
    ("wool", "WOOL", "ШЕРСТЬ", "1f411", "2702", "1f9f6"),
    ("morning", "MORNING", "УТРО", "1f413", "2600", "1f305"),
    ("sleep", "SLEEP", "СОН", "1f319", "1f6cf", "1f4a4"),
    ("spring", "SPRING", "ВЕСНА", "1f337", "1f41d", "1f338"),
    ("autumn", "AUTUMN", "ОСЕНЬ", "1f342", "2614", "1f341"),
    ("summer", "SUMMER", "ЛЕТО", "1f3d6", "1f349", "2600"),
    ("cinema", "CINEMA", "КИНО", "1f37f", "1f3ac", "1f39e"),
    ("fishing", "FISHING", "РЫБАЛКА", "1fab1", "1f41f", "1f3a3"),
    ("tree", "TREE", "ДЕРЕВО", "1f331", "1f4a7", "1f333"),
    ("storm", "STORM", "ГРОЗА", "2601", "26a1", "26c8"),
    ("salad", "SALAD", "САЛАТ", "1f345", "1f952", "1f957"),
    ("breakfast", "BREAKFAST", "ЗАВТРАК", "2615", "1f950", "1f373"),
    ("night", "NIGHT", "НОЧЬ", "1f319", "2b50", "1f303"),
    ("snow", "SNOW", "СНЕГ", "2601", "2744", "1f328"),
]
