"""The reviewer's Overall scenes: an emojibase tag whose emoji make a scene, the scene's word
in both languages, and, where the first emoji of the tag do not make a clear scene, the five
chosen among the tag's emoji. Tags too general to be a fair answer (ANIMAL, FOOD, FACE, TOOL,
CLOTHING) are not here; nor are tags whose scene repeats a question of the first 84 (PARTY is
there, so CELEBRATION is not; MUSIC and SCHOOL, so INSTRUMENT and EDUCATION are not). Sky colours: the top and bottom of the scene's backdrop.
"""

# tag -> (EN, RU, sky top, sky bottom, the five emoji or None to take the tag's first five)
SCENES = {
    "weather": ("WEATHER", "ПОГОДА", (190, 224, 250), (235, 245, 255), None),
    "sweet": ("SWEETS", "СЛАДОСТИ", (255, 226, 238), (255, 244, 224), None),
    "drink": ("DRINKS", "НАПИТКИ", (220, 240, 255), (250, 236, 214), None),
    "restaurant": ("RESTAURANT", "РЕСТОРАН", (255, 236, 214), (240, 216, 196), None),
    "vehicle": ("TRANSPORT", "ТРАНСПОРТ", (200, 230, 255), (220, 226, 232), None),
    "shopping": ("SHOPPING", "ПОКУПКИ", (255, 230, 245), (245, 236, 255), None),
    "flower": ("FLOWERS", "ЦВЕТЫ", (220, 245, 210), (160, 214, 140), None),
    "nature": ("NATURE", "ПРИРОДА", (200, 236, 255), (170, 220, 150), None),
    "money": ("MONEY", "ДЕНЬГИ", (232, 250, 232), (206, 236, 206), None),
    "light": ("LIGHT", "СВЕТ", (40, 40, 80), (80, 70, 120), None),
    "insect": ("INSECTS", "НАСЕКОМЫЕ", (220, 245, 210), (170, 220, 150), None),
    "tale": ("FAIRY TALE", "СКАЗКА", (230, 220, 255), (200, 190, 250), None),
    "mail": ("MAIL", "ПОЧТА", (225, 238, 255), (245, 245, 250), None),
    "computer": ("COMPUTERS", "КОМПЬЮТЕРЫ", (225, 235, 250), (240, 244, 250), None),
    "breakfast": ("BREAKFAST", "ЗАВТРАК", (255, 246, 214), (250, 230, 200), None),
    "cold": ("COLD", "ХОЛОД", (210, 232, 252), (245, 250, 255), None),
    "vegetable": ("VEGETABLES", "ОВОЩИ", (235, 250, 225), (200, 232, 180), None),
    "ocean": ("OCEAN", "ОКЕАН", (120, 190, 240), (40, 110, 190), None),
    "science": ("SCIENCE", "НАУКА", (230, 236, 250), (210, 220, 245), None),
    "pet": ("PETS", "ПИТОМЦЫ", (255, 240, 225), (245, 225, 205), None),
    "tropical": ("TROPICS", "ТРОПИКИ", (150, 215, 250), (250, 230, 170), None),
    "garden": ("GARDEN", "САД", (210, 240, 255), (170, 220, 150), None),
    "doctor": ("DOCTOR", "ВРАЧ", (230, 245, 250), (250, 250, 252), None),
    "zoo": ("ZOO", "ЗООПАРК", (210, 240, 255), (200, 226, 160), None),
    "movie": ("CINEMA", "КИНО", (50, 40, 70), (90, 60, 100), None),
    "library": ("LIBRARY", "БИБЛИОТЕКА", (250, 240, 225), (230, 214, 196), None),
    "fruit": ("FRUIT", "ФРУКТЫ", (255, 246, 225), (250, 226, 200), None),
    "bird": ("BIRDS", "ПТИЦЫ", (200, 232, 255), (230, 244, 255), None),
    "office": ("OFFICE", "ОФИС", (232, 236, 244), (214, 220, 232), None),
    "desert": ("DESERT", "ПУСТЫНЯ", (170, 215, 250), (250, 220, 160), None),
    "rain": ("RAIN", "ДОЖДЬ", (170, 190, 215), (210, 220, 235), None),
    "home": ("HOME", "ДОМ", (220, 240, 255), (236, 226, 210), None),
    "train": ("TRAINS", "ПОЕЗДА", (210, 230, 250), (220, 220, 225), None),
    "boat": ("BOATS", "ЛОДКИ", (160, 210, 250), (60, 140, 210), None),
    "bathing": ("SWIMMING", "ПЛАВАНИЕ", (150, 215, 250), (200, 236, 255), None),
    "cloud": ("CLOUDS", "ОБЛАКА", (150, 200, 245), (215, 235, 255), None),
    "moon": ("MOON", "ЛУНА", (20, 24, 60), (50, 50, 100), None),
    "fish": ("FISH", "РЫБЫ", (120, 190, 240), (40, 110, 190), None),
}
