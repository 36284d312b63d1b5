"""The reviewer's names of the emoji: one short name a person would say in each language, both
meaning the same thing. CLDR's names are where these start, but many are not what a person
says (FOOT/ЩИКОЛОТКА, BUG/ГУСЕНИЦА, SALT/СОЛОНКА, "red apple", "hot beverage"); each line
here is a judgement made by looking at the picture.

A line is either "CODE EN / RU" (the emoji may be used, with those names) or
"CODE - reason" (not used, and why). CODE is the Twemoji file name. Russian writes Е for Ё.
People are named only where a face of its own makes an Eyes question (a ninja's slit, a
superhero's mask); they are used for nothing else. An emoji named by no line is not used: its CLDR names are not one word in both languages or it
belongs to a group the catalogue leaves out (smileys, gestures, people, symbols, flags).
"""

NAMES_TEXT = """
1f476 BABY / МАЛЫШ
1f46e - police officer: POLICE is the police car's answer, COP is slang
1f575 DETECTIVE / ДЕТЕКТИВ
1f482 GUARD / ГВАРДЕЕЦ
1f977 NINJA / НИНДЗЯ
1f477 BUILDER / СТРОИТЕЛЬ
1f934 PRINCE / ПРИНЦ
1f478 PRINCESS / ПРИНЦЕССА
1f470 BRIDE / НЕВЕСТА
1f47c ANGEL / АНГЕЛ
1f9b8 SUPERHERO / СУПЕРГЕРОЙ
1f9b9 VILLAIN / ЗЛОДЕЙ
1f9d9 WIZARD / ВОЛШЕБНИК
1f9da FAIRY / ФЕЯ
1f9db VAMPIRE / ВАМПИР
1f9dd ELF / ЭЛЬФ
1f9de GENIE / ДЖИНН
1f9df ZOMBIE / ЗОМБИ
1f9cc TROLL / ТРОЛЛЬ
1f921 CLOWN / КЛОУН
1f479 - Japanese ogre (oni): neither OGRE nor ЧУДОВИЩЕ names it
1f47a - Japanese goblin (tengu mask): no shared name
1f47b GHOST / ПРИВИДЕНИЕ
1f47d ALIEN / ПРИШЕЛЕЦ
1f47e - a pixel space invader: no short shared name
1f916 ROBOT / РОБОТ
1f4a9 - crude
1f480 - death
1f4aa - a gesture (flexed arm)
1f9be - prosthesis: no short shared name
1f9bf - prosthesis: no short shared name
1f9b5 LEG / НОГА
1f9b6 FOOT / СТОПА
1f442 EAR / УХО
1f9bb - ear with hearing aid: no short shared name
1f443 NOSE / НОС
1f9e0 BRAIN / МОЗГ
1fac0 HEART / СЕРДЦЕ
1fac1 LUNGS / ЛЕГКИЕ
1f9b7 TOOTH / ЗУБ
1f9b4 BONE / КОСТЬ
1f440 EYES / ГЛАЗА
1f441 EYE / ГЛАЗ
1f445 TONGUE / ЯЗЫК
1f444 LIPS / ГУБЫ
1fae6 - a gesture (biting lip)
1f435 MONKEY / ОБЕЗЬЯНА
1f412 MONKEY / ОБЕЗЬЯНА
1f98d GORILLA / ГОРИЛЛА
1f9a7 ORANGUTAN / ОРАНГУТАН
1f436 DOG / СОБАКА
1f415 DOG / СОБАКА
1f9ae - guide dog: no short shared name
1f429 POODLE / ПУДЕЛЬ
1f43a WOLF / ВОЛК
1f98a FOX / ЛИСА
1f99d RACCOON / ЕНОТ
1f431 CAT / КОШКА
1f408 CAT / КОШКА
1f981 LION / ЛЕВ
1f42f TIGER / ТИГР
1f405 TIGER / ТИГР
1f406 LEOPARD / ЛЕОПАРД
1f434 HORSE / ЛОШАДЬ
1f40e HORSE / ЛОШАДЬ
1face MOOSE / ЛОСЬ
1facf DONKEY / ОСЕЛ
1f984 UNICORN / ЕДИНОРОГ
1f993 ZEBRA / ЗЕБРА
1f98c DEER / ОЛЕНЬ
1f9ac BISON / БИЗОН
1f42e COW / КОРОВА
1f404 COW / КОРОВА
1f402 BULL / БЫК
1f403 BUFFALO / БУЙВОЛ
1f437 PIG / СВИНЬЯ
1f416 PIG / СВИНЬЯ
1f417 BOAR / КАБАН
1f43d - a pig's snout alone: PIG NOSE/ПЯТАЧОК differ in kind
1f40f RAM / БАРАН
1f411 SHEEP / ОВЦА
1f410 GOAT / КОЗА
1f42a - a one-humped camel: CAMEL is the two-humped one's answer
1f42b CAMEL / ВЕРБЛЮД
1f999 LLAMA / ЛАМА
1f992 GIRAFFE / ЖИРАФ
1f418 ELEPHANT / СЛОН
1f9a3 MAMMOTH / МАМОНТ
1f98f RHINO / НОСОРОГ
1f99b HIPPO / БЕГЕМОТ
1f42d MOUSE / МЫШЬ
1f401 MOUSE / МЫШЬ
1f400 RAT / КРЫСА
1f439 HAMSTER / ХОМЯК
1f430 RABBIT / КРОЛИК
1f407 RABBIT / КРОЛИК
1f43f CHIPMUNK / БУРУНДУК
1f9ab BEAVER / БОБР
1f994 HEDGEHOG / ЕЖ
1f987 BAT / ЛЕТУЧАЯ МЫШЬ
1f43b BEAR / МЕДВЕДЬ
1f428 KOALA / КОАЛА
1f43c PANDA / ПАНДА
1f9a5 SLOTH / ЛЕНИВЕЦ
1f9a6 OTTER / ВЫДРА
1f9a8 SKUNK / СКУНС
1f998 KANGAROO / КЕНГУРУ
1f9a1 BADGER / БАРСУК
1f43e - paw prints: PAW PRINTS/СЛЕДЫ are two words or vague
1f983 TURKEY / ИНДЕЙКА
1f414 CHICKEN / КУРИЦА
1f413 ROOSTER / ПЕТУХ
1f423 - a chick in its shell: CHICK is the baby chick's answer
1f424 CHICK / ЦЫПЛЕНОК
1f425 CHICK / ЦЫПЛЕНОК
1f426 BIRD / ПТИЦА
1f427 PENGUIN / ПИНГВИН
1f54a DOVE / ГОЛУБЬ
1f985 EAGLE / ОРЕЛ
1f986 DUCK / УТКА
1f9a2 SWAN / ЛЕБЕДЬ
1f989 OWL / СОВА
1f9a4 - dodo: ДРОНТ is a word few Russians know
1fab6 FEATHER / ПЕРО
1f9a9 FLAMINGO / ФЛАМИНГО
1f99a PEACOCK / ПАВЛИН
1f99c PARROT / ПОПУГАЙ
1fabd WING / КРЫЛО
1fabf GOOSE / ГУСЬ
1f438 FROG / ЛЯГУШКА
1f40a CROCODILE / КРОКОДИЛ
1f422 TURTLE / ЧЕРЕПАХА
1f98e LIZARD / ЯЩЕРИЦА
1f40d SNAKE / ЗМЕЯ
1f432 DRAGON / ДРАКОН
1f409 DRAGON / ДРАКОН
1f995 - sauropod: DINOSAUR is the T-Rex's answer
1f996 DINOSAUR / ДИНОЗАВР
1f433 WHALE / КИТ
1f40b WHALE / КИТ
1f42c DOLPHIN / ДЕЛЬФИН
1f9ad SEAL / ТЮЛЕНЬ
1f41f FISH / РЫБА
1f420 - tropical fish: FISH is the plain fish's answer
1f421 - blowfish: РЫБА-ЕЖ has a hyphen, no shared short name
1f988 SHARK / АКУЛА
1f419 OCTOPUS / ОСЬМИНОГ
1f41a SHELL / РАКУШКА
1fab8 CORAL / КОРАЛЛ
1fabc JELLYFISH / МЕДУЗА
1f980 CRAB / КРАБ
1f99e LOBSTER / ОМАР
1f990 SHRIMP / КРЕВЕТКА
1f991 SQUID / КАЛЬМАР
1f9aa OYSTER / УСТРИЦА
1f40c SNAIL / УЛИТКА
1f98b BUTTERFLY / БАБОЧКА
1f41b CATERPILLAR / ГУСЕНИЦА
1f41c ANT / МУРАВЕЙ
1f41d BEE / ПЧЕЛА
1fab2 BEETLE / ЖУК
1f41e - ladybug: БОЖЬЯ КОРОВКА is 13 characters
1f997 CRICKET / СВЕРЧОК
1fab3 COCKROACH / ТАРАКАН
1f577 SPIDER / ПАУК
1f578 WEB / ПАУТИНА
1f982 SCORPION / СКОРПИОН
1f99f MOSQUITO / КОМАР
1fab0 FLY / МУХА
1fab1 WORM / ЧЕРВЯК
1f9a0 GERM / МИКРОБ
1f490 BOUQUET / БУКЕТ
1f338 - cherry blossom: no short shared name
1f4ae - white flower: FLOWER is the blossom's answer
1fab7 LOTUS / ЛОТОС
1f3f5 - rosette: the Russian РОЗЕТКА is an electric socket
1f339 ROSE / РОЗА
1f940 - wilted flower: no short shared name
1f33a - hibiscus: few know the word in either language
1f33b SUNFLOWER / ПОДСОЛНУХ
1f33c FLOWER / ЦВЕТОК
1f337 TULIP / ТЮЛЬПАН
1fabb - hyacinth: few know the word in either language
1f331 SPROUT / РОСТОК
1fab4 PLANT / РАСТЕНИЕ
1f332 FIR / ЕЛЬ
1f333 TREE / ДЕРЕВО
1f334 PALM / ПАЛЬМА
1f335 CACTUS / КАКТУС
1f33e - sheaf of rice: КОЛОС and RICE differ
1f33f - herb: ВЕТОЧКА (a twig) is not HERB
2618 - shamrock: CLOVER is the four-leaf clover's answer
1f340 CLOVER / КЛЕВЕР
1f341 LEAF / ЛИСТ
1f342 - fallen leaves: LEAF is the maple leaf's answer
1f343 - leaves in the wind: LEAF is the maple leaf's answer
1fab9 NEST / ГНЕЗДО
1faba NEST / ГНЕЗДО
1f344 MUSHROOM / ГРИБ
1f347 GRAPES / ВИНОГРАД
1f348 MELON / ДЫНЯ
1f349 WATERMELON / АРБУЗ
1f34a TANGERINE / МАНДАРИН
1f34b LEMON / ЛИМОН
1f34c BANANA / БАНАН
1f34d PINEAPPLE / АНАНАС
1f96d MANGO / МАНГО
1f34e APPLE / ЯБЛОКО
1f34f APPLE / ЯБЛОКО
1f350 PEAR / ГРУША
1f351 PEACH / ПЕРСИК
1f352 CHERRY / ВИШНЯ
1f353 STRAWBERRY / КЛУБНИКА
1fad0 - blueberries: ГОЛУБИКА and ЧЕРНИКА are both said, neither is sure
1f95d KIWI / КИВИ
1f345 TOMATO / ПОМИДОР
1fad2 OLIVE / ОЛИВКА
1f965 COCONUT / КОКОС
1f951 AVOCADO / АВОКАДО
1f346 EGGPLANT / БАКЛАЖАН
1f954 POTATO / КАРТОФЕЛЬ
1f955 CARROT / МОРКОВЬ
1f33d CORN / КУКУРУЗА
1f336 PEPPER / ПЕРЕЦ
1fad1 PEPPER / ПЕРЕЦ
1f952 CUCUMBER / ОГУРЕЦ
1f96c - leafy green: LETTUCE and САЛАТ differ (salad)
1f966 BROCCOLI / БРОККОЛИ
1f9c4 GARLIC / ЧЕСНОК
1f9c5 ONION / ЛУК
1f95c PEANUT / АРАХИС
1fad8 BEANS / ФАСОЛЬ
1f330 CHESTNUT / КАШТАН
1fada GINGER / ИМБИРЬ
1fadb PEAS / ГОРОХ
1f35e BREAD / ХЛЕБ
1f950 CROISSANT / КРУАССАН
1f956 BAGUETTE / БАГЕТ
1fad3 - flatbread: no shared short name
1f968 PRETZEL / КРЕНДЕЛЬ
1f96f BAGEL / БУБЛИК
1f95e PANCAKES / БЛИНЫ
1f9c7 WAFFLE / ВАФЛЯ
1f9c0 CHEESE / СЫР
1f356 MEAT / МЯСО
1f357 - poultry leg: КУРИНАЯ НОЖКА is two words, no shared short name
1f969 STEAK / СТЕЙК
1f953 BACON / БЕКОН
1f354 HAMBURGER / ГАМБУРГЕР
1f35f - French fries: КАРТОФЕЛЬ ФРИ is two words and FRIES alone is not said in Russian
1f355 PIZZA / ПИЦЦА
1f32d - hot dog: ХОТ-ДОГ has a hyphen
1f96a SANDWICH / БУТЕРБРОД
1f32e TACO / ТАКО
1f32f BURRITO / БУРРИТО
1fad4 - tamale: unknown in Russian
1f959 - stuffed flatbread: KEBAB/ШАУРМА differ
1f9c6 - falafel: few know it
1f95a EGG / ЯЙЦО
1f373 - cooking: a pan with an egg, no shared short name
1f958 - shallow pan of food: no shared short name
1f372 - pot of food: no shared short name
1fad5 - fondue: few know it
1f963 BOWL / МИСКА
1f957 SALAD / САЛАТ
1f37f POPCORN / ПОПКОРН
1f9c8 BUTTER / МАСЛО
1f9c2 SALT / СОЛЬ
1f96b - canned food: CAN/КОНСЕРВЫ differ
1f371 - bento box: Japanese, no shared name
1f358 - rice cracker: Japanese, no shared name
1f359 - rice ball: Japanese, no shared name
1f35a RICE / РИС
1f35b - curry rice: no shared short name
1f35c NOODLES / ЛАПША
1f35d SPAGHETTI / СПАГЕТТИ
1f360 - roasted sweet potato: no shared short name
1f362 - oden: Japanese
1f363 SUSHI / СУШИ
1f364 - fried shrimp: SHRIMP is the shrimp's answer
1f365 - fish cake: Japanese
1f96e - moon cake: Chinese
1f361 - dango: Japanese
1f95f - dumpling: ВАРЕНИК and DUMPLING are not the same dish
1f960 - fortune cookie: no shared short name
1f961 - takeout box: no shared short name
1f366 ICE CREAM / МОРОЖЕНОЕ
1f367 - shaved ice: ICE CREAM is the cone's answer
1f368 ICE CREAM / МОРОЖЕНОЕ
1f369 DONUT / ПОНЧИК
1f36a COOKIE / ПЕЧЕНЬЕ
1f382 CAKE / ТОРТ
1f370 - shortcake: CAKE is the birthday cake's answer
1f9c1 - cupcake: КАПКЕЙК is rare in Russian
1f967 PIE / ПИРОГ
1f36b CHOCOLATE / ШОКОЛАД
1f36c CANDY / КОНФЕТА
1f36d LOLLIPOP / ЛЕДЕНЕЦ
1f36e PUDDING / ПУДИНГ
1f36f HONEY / МЕД
1f37c - baby bottle: no shared short name
1f95b MILK / МОЛОКО
2615 COFFEE / КОФЕ
1fad6 TEAPOT / ЧАЙНИК
1f375 TEA / ЧАЙ
1f376 - alcohol
1f37e - alcohol
1f377 - alcohol
1f378 - alcohol
1f379 - alcohol
1f37a - alcohol
1f37b - alcohol
1f942 - alcohol
1f943 - alcohol
1fad7 - pouring liquid: no shared short name
1f964 - cup with straw: no shared short name
1f9cb - bubble tea: no shared short name
1f9c3 JUICE / СОК
1f9c9 - mate: few know it
1f9ca ICE / ЛЕД
1f962 CHOPSTICKS / ПАЛОЧКИ
1f37d PLATE / ТАРЕЛКА
1f374 - fork and knife: two things, no one name
1f944 SPOON / ЛОЖКА
1f52a KNIFE / НОЖ
1fad9 JAR / БАНКА
1f3fa - amphora: few know the word
1f30d EARTH / ЗЕМЛЯ
1f30e EARTH / ЗЕМЛЯ
1f30f EARTH / ЗЕМЛЯ
1f310 - a symbol (globe with meridians)
1f5fa MAP / КАРТА
1f5fe - map of Japan: a country's map, asked as a Country question
1f9ed COMPASS / КОМПАС
1f3d4 MOUNTAIN / ГОРА
26f0 MOUNTAIN / ГОРА
1f30b VOLCANO / ВУЛКАН
1f5fb - Mount Fuji: a proper name
1f3d5 - camping: КЕМПИНГ is rare in Russian
1f3d6 - beach with umbrella: BEACH is a scene's answer
1f3dc DESERT / ПУСТЫНЯ
1f3dd ISLAND / ОСТРОВ
1f3de PARK / ПАРК
1f3df STADIUM / СТАДИОН
1f3db - classical building: no shared short name
1f3d7 - building construction: no shared short name
1f9f1 BRICK / КИРПИЧ
1faa8 ROCK / КАМЕНЬ
1fab5 LOG / БРЕВНО
1f6d6 HUT / ХИЖИНА
1f3d8 - houses: HOUSE is the house's answer
1f3da - derelict house: no shared short name
1f3e0 HOUSE / ДОМ
1f3e1 HOUSE / ДОМ
1f3e2 OFFICE / ОФИС
1f3e3 - Japanese post office: Japanese
1f3e4 - post office: POST OFFICE/ПОЧТА differ in form
1f3e5 HOSPITAL / БОЛЬНИЦА
1f3e6 BANK / БАНК
1f3e8 HOTEL / ОТЕЛЬ
1f3e9 - love hotel: not for a family game
1f3ea SHOP / МАГАЗИН
1f3eb SCHOOL / ШКОЛА
1f3ec - department store: SHOP is the convenience store's answer
1f3ed FACTORY / ЗАВОД
1f3ef - Japanese castle: CASTLE is the castle's answer
1f3f0 CASTLE / ЗАМОК
1f492 - wedding: a chapel with a heart, WEDDING is not what one sees
1f5fc - Tokyo tower: a proper name
1f5fd - Statue of Liberty: a proper name
26ea - religion
1f54c - religion
1f6d5 - religion
1f54d - religion
26e9 - religion
1f54b - religion
26f2 FOUNTAIN / ФОНТАН
26fa TENT / ПАЛАТКА
1f301 FOG / ТУМАН
1f303 NIGHT / НОЧЬ
1f3d9 CITY / ГОРОД
1f304 - sunrise over mountains: SUNRISE is the sunrise's answer
1f305 SUNRISE / ВОСХОД
1f306 - cityscape at dusk: CITY is the cityscape's answer
1f307 SUNSET / ЗАКАТ
1f309 BRIDGE / МОСТ
2668 - a symbol (hot springs)
1f3a0 CAROUSEL / КАРУСЕЛЬ
1f6dd SLIDE / ГОРКА
1f3a1 - ferris wheel: КОЛЕСО ОБОЗРЕНИЯ is 16 characters
1f3a2 - roller coaster: АМЕРИКАНСКИЕ ГОРКИ is too long
1f488 - barber pole: no shared short name
1f3aa CIRCUS / ЦИРК
1f682 LOCOMOTIVE / ПАРОВОЗ
1f683 - railway car: no shared short name
1f684 - high-speed train: TRAIN is the train's answer
1f685 - bullet train: TRAIN is the train's answer
1f686 TRAIN / ПОЕЗД
1f687 SUBWAY / МЕТРО
1f688 - light rail: no shared short name
1f689 STATION / ВОКЗАЛ
1f68a TRAM / ТРАМВАЙ
1f69d - monorail: few know it
1f69e - mountain railway: no shared short name
1f68b - tram car: TRAM is the tram's answer
1f68c BUS / АВТОБУС
1f68d BUS / АВТОБУС
1f68e - trolleybus: rare in English
1f690 - minibus: no shared short name
1f691 AMBULANCE / СКОРАЯ
1f692 - fire engine: ПОЖАРНАЯ МАШИНА is too long
1f693 POLICE / ПОЛИЦИЯ
1f694 POLICE / ПОЛИЦИЯ
1f695 TAXI / ТАКСИ
1f696 TAXI / ТАКСИ
1f697 CAR / МАШИНА
1f698 CAR / МАШИНА
1f699 JEEP / ДЖИП
1f6fb - pickup truck: TRUCK is the lorry's answer
1f69a TRUCK / ГРУЗОВИК
1f69b TRUCK / ГРУЗОВИК
1f69c TRACTOR / ТРАКТОР
1f3ce - racing car: CAR is the car's answer
1f3cd MOTORCYCLE / МОТОЦИКЛ
1f6f5 - motor scooter: SCOOTER is the kick scooter's answer
1f9bd - wheelchair: no shared short name
1f9bc - wheelchair: no shared short name
1f6fa - auto rickshaw: few know it
1f6b2 BICYCLE / ВЕЛОСИПЕД
1f6f4 SCOOTER / САМОКАТ
1f6f9 SKATEBOARD / СКЕЙТБОРД
1f6fc - roller skate: no shared short name
1f68f - bus stop: no shared short name
1f6e3 HIGHWAY / ШОССЕ
1f6e4 - railway track: no shared short name
1f6e2 BARREL / БОЧКА
26fd - fuel pump: no shared short name
1f6de WHEEL / КОЛЕСО
1f6a8 - police car light: no shared short name
1f6a5 - traffic light: TRAFFIC LIGHT is 13 characters
1f6a6 - traffic light: TRAFFIC LIGHT is 13 characters
1f6d1 - a sign
1f6a7 - construction barrier: no shared short name
2693 ANCHOR / ЯКОРЬ
1f6df - ring buoy: СПАСАТЕЛЬНЫЙ КРУГ is too long
26f5 YACHT / ЯХТА
1f6f6 CANOE / КАНОЭ
1f6a4 BOAT / ЛОДКА
1f6f3 - passenger ship: SHIP is the ship's answer
26f4 FERRY / ПАРОМ
1f6e5 - motor boat: BOAT is the speedboat's answer
1f6a2 SHIP / КОРАБЛЬ
2708 AIRPLANE / САМОЛЕТ
1f6e9 AIRPLANE / САМОЛЕТ
1f6eb - airplane departure: a sign
1f6ec - airplane arrival: a sign
1fa82 PARACHUTE / ПАРАШЮТ
1f4ba SEAT / КРЕСЛО
1f681 HELICOPTER / ВЕРТОЛЕТ
1f69f - suspension railway: no shared short name
1f6a0 - cableway: no shared short name
1f6a1 - aerial tramway: no shared short name
1f6f0 SATELLITE / СПУТНИК
1f680 ROCKET / РАКЕТА
1f6f8 UFO / НЛО
1f6ce - bellhop bell: no shared short name
1f9f3 SUITCASE / ЧЕМОДАН
231b - hourglass: ПЕСОЧНЫЕ ЧАСЫ is 14 characters
23f3 - hourglass: ПЕСОЧНЫЕ ЧАСЫ is 14 characters
231a WATCH / ЧАСЫ
23f0 ALARM CLOCK / БУДИЛЬНИК
23f1 STOPWATCH / СЕКУНДОМЕР
23f2 TIMER / ТАЙМЕР
1f570 - mantelpiece clock: WATCH/ЧАСЫ is the watch's answer
1f311 - a moon phase: no short shared name, MOON is the full moon's
1f312 - a moon phase: no short shared name, MOON is the full moon's
1f313 - a moon phase: no short shared name, MOON is the full moon's
1f314 - a moon phase: no short shared name, MOON is the full moon's
1f315 - a moon phase: no short shared name, MOON is the full moon's
1f316 - a moon phase: no short shared name, MOON is the full moon's
1f317 - a moon phase: no short shared name, MOON is the full moon's
1f318 - a moon phase: no short shared name, MOON is the full moon's
1f319 - crescent moon: ПОЛУМЕСЯЦ is also a religious symbol, CRESCENT is rare
1f31a - a smiley (moon face)
1f31b - a smiley (moon face)
1f31c - a smiley (moon face)
1f321 THERMOMETER / ГРАДУСНИК
2600 SUN / СОЛНЦЕ
1f31d - a smiley (moon face)
1f31e - a smiley (sun face)
1fa90 SATURN / САТУРН
2b50 STAR / ЗВЕЗДА
1f31f STAR / ЗВЕЗДА
1f320 - shooting star: STAR is the star's answer
1f30c GALAXY / ГАЛАКТИКА
2601 CLOUD / ОБЛАКО
26c5 - sun behind cloud: no shared short name
26c8 STORM / ГРОЗА
1f324 - sun behind small cloud: no shared short name
1f325 - sun behind large cloud: no shared short name
1f326 - sun behind rain cloud: no shared short name
1f327 RAIN / ДОЖДЬ
1f328 SNOW / СНЕГ
1f329 LIGHTNING / МОЛНИЯ
1f32a TORNADO / ТОРНАДО
1f32b - fog: FOG is the foggy city's answer
1f32c - a smiley (wind face)
1f300 - a symbol (cyclone)
1f308 RAINBOW / РАДУГА
1f302 - closed umbrella: UMBRELLA is the umbrella's answer
2602 UMBRELLA / ЗОНТ
2614 - umbrella with rain: UMBRELLA is the umbrella's answer
26f1 - beach umbrella: UMBRELLA is the umbrella's answer
26a1 - a symbol (high voltage)
2744 SNOWFLAKE / СНЕЖИНКА
2603 SNOWMAN / СНЕГОВИК
26c4 SNOWMAN / СНЕГОВИК
2604 COMET / КОМЕТА
1f525 FIRE / ОГОНЬ
1f4a7 DROP / КАПЛЯ
1f30a WAVE / ВОЛНА
1f383 PUMPKIN / ТЫКВА
1f384 - Christmas tree: CHRISTMAS TREE is 14 characters
1f386 FIREWORKS / ФЕЙЕРВЕРК
1f387 - sparkler: БЕНГАЛЬСКИЙ ОГОНЬ is too long
1f9e8 DYNAMITE / ДИНАМИТ
2728 - a symbol (sparkles)
1f388 BALLOON / ШАРИК
1f389 - party popper: no shared short name
1f38a CONFETTI / КОНФЕТТИ
1f38b - tanabata tree: Japanese
1f38d - pine decoration: Japanese
1f38e - Japanese dolls: Japanese
1f38f - carp streamer: Japanese
1f390 - wind chime: no shared short name
1f391 - moon viewing ceremony: Japanese
1f9e7 - red envelope: Chinese
1f380 BOW / БАНТ
1f381 GIFT / ПОДАРОК
1f397 - reminder ribbon: no shared short name
1f39f TICKET / БИЛЕТ
1f3ab TICKET / БИЛЕТ
1f396 MEDAL / МЕДАЛЬ
1f3c6 TROPHY / КУБОК
1f3c5 MEDAL / МЕДАЛЬ
1f947 MEDAL / МЕДАЛЬ
1f948 - silver medal: MEDAL is the medal's answer
1f949 - bronze medal: MEDAL is the medal's answer
26bd SOCCER / ФУТБОЛ
26be BASEBALL / БЕЙСБОЛ
1f94e - softball: unknown in Russian
1f3c0 BASKETBALL / БАСКЕТБОЛ
1f3d0 VOLLEYBALL / ВОЛЕЙБОЛ
1f3c8 - American football: no shared short name
1f3c9 RUGBY / РЕГБИ
1f3be TENNIS / ТЕННИС
1f94f - flying disc: no shared short name
1f3b3 BOWLING / БОУЛИНГ
1f3cf - cricket: CRICKET is the insect's answer
1f3d1 - field hockey: HOCKEY is ice hockey's answer
1f3d2 HOCKEY / ХОККЕЙ
1f94d - lacrosse: unknown in Russian
1f3d3 - ping pong: НАСТОЛЬНЫЙ ТЕННИС is too long
1f3f8 BADMINTON / БАДМИНТОН
1f94a BOXING / БОКС
1f94b KARATE / КАРАТЕ
1f945 - goal net: no shared short name
26f3 GOLF / ГОЛЬФ
26f8 SKATES / КОНЬКИ
1f3a3 FISHING / РЫБАЛКА
1f93f - diving mask: MASK is the masks' answer
1f3bd - running shirt: no shared short name
1f3bf SKIS / ЛЫЖИ
1f6f7 SLED / САНКИ
1f94c CURLING / КЕРЛИНГ
1f3af TARGET / МИШЕНЬ
1fa80 - yo-yo: has a hyphen
1fa81 - kite: ВОЗДУШНЫЙ ЗМЕЙ is 14 characters
1f52b - a toy gun
1f3b1 BILLIARDS / БИЛЬЯРД
1f52e - crystal ball: no shared short name
1fa84 - magic wand: no shared short name
1f3ae - video game: no shared short name
1f579 JOYSTICK / ДЖОЙСТИК
1f3b0 - gambling
1f3b2 DICE / КУБИК
1f9e9 PUZZLE / ПАЗЛ
1f9f8 - teddy bear: BEAR is the bear's answer
1fa85 - pinata: unknown in Russian
1faa9 - mirror ball: no shared short name
1fa86 - nesting dolls: NESTING DOLLS is two words, МАТРЕШКА one
2660 - a symbol (card suit)
2665 - a symbol (card suit)
2666 - a symbol (card suit)
2663 - a symbol (card suit)
265f PAWN / ПЕШКА
1f0cf JOKER / ДЖОКЕР
1f004 - mahjong tile: unknown to most
1f3b4 - flower playing cards: Japanese
1f3ad MASKS / МАСКИ
1f5bc PICTURE / КАРТИНА
1f3a8 PALETTE / ПАЛИТРА
1f9f5 THREAD / НИТКИ
1faa1 NEEDLE / ИГОЛКА
1f9f6 - yarn: YARN is ПРЯЖА, a ball of it КЛУБОК
1faa2 KNOT / УЗЕЛ
1f453 GLASSES / ОЧКИ
1f576 - sunglasses: GLASSES is the glasses' answer
1f97d - goggles: GLASSES is the glasses' answer
1f97c - lab coat: no shared short name
1f9ba VEST / ЖИЛЕТ
1f454 TIE / ГАЛСТУК
1f455 - T-shirt: has a hyphen
1f456 JEANS / ДЖИНСЫ
1f9e3 SCARF / ШАРФ
1f9e4 GLOVES / ПЕРЧАТКИ
1f9e5 COAT / ПАЛЬТО
1f9e6 SOCKS / НОСКИ
1f457 DRESS / ПЛАТЬЕ
1f458 KIMONO / КИМОНО
1f97b - sari: unknown to most Russians
1fa71 SWIMSUIT / КУПАЛЬНИК
1fa72 - briefs: no shared short name
1fa73 SHORTS / ШОРТЫ
1f459 BIKINI / БИКИНИ
1f45a BLOUSE / БЛУЗКА
1faad FAN / ВЕЕР
1f45b PURSE / КОШЕЛЕК
1f45c BAG / СУМКА
1f45d - clutch bag: BAG is the handbag's answer
1f6cd - shopping bags: BAG is the handbag's answer
1f392 BACKPACK / РЮКЗАК
1fa74 - flip-flops: has a hyphen
1f45e SHOE / БОТИНОК
1f45f SNEAKERS / КРОССОВКИ
1f97e - hiking boot: BOOT is the boot's answer
1f97f - flat shoe: no shared short name
1f460 - high-heeled shoe: no shared short name
1f461 - sandal: no shared short name
1fa70 - ballet shoes: no shared short name
1f462 BOOT / САПОГ
1faae - hair pick: no shared short name
1f451 CROWN / КОРОНА
1f452 HAT / ШЛЯПА
1f3a9 - top hat: HAT is the hat's answer
1f393 - graduation cap: no shared short name
1f9e2 CAP / КЕПКА
1fa96 HELMET / ШЛЕМ
26d1 - rescue worker's helmet: HELMET is the helmet's answer
1f4ff - religion
1f484 LIPSTICK / ПОМАДА
1f48d RING / КОЛЬЦО
1f48e DIAMOND / АЛМАЗ
1f507 - a symbol (speaker)
1f508 - a symbol (speaker)
1f509 - a symbol (speaker)
1f50a - a symbol (speaker)
1f4e2 - loudspeaker: MEGAPHONE is the megaphone's answer
1f4e3 MEGAPHONE / МЕГАФОН
1f4ef - postal horn: no shared short name
1f514 BELL / КОЛОКОЛЬЧИК
1f515 - a symbol (bell with slash)
1f3bc - musical score: no shared short name
1f3b5 NOTE / НОТА
1f3b6 - musical notes: NOTE is the note's answer
1f399 - studio microphone: MICROPHONE is the microphone's answer
1f39a - level slider: no shared short name
1f39b - control knobs: no shared short name
1f3a4 MICROPHONE / МИКРОФОН
1f3a7 HEADPHONES / НАУШНИКИ
1f4fb RADIO / РАДИО
1f3b7 SAXOPHONE / САКСОФОН
1f3ba TRUMPET / ТРУБА
1fa97 ACCORDION / АККОРДЕОН
1f3b8 GUITAR / ГИТАРА
1f3b9 PIANO / ПИАНИНО
1f3bb VIOLIN / СКРИПКА
1fa95 BANJO / БАНДЖО
1f941 DRUM / БАРАБАН
1fa98 - long drum: DRUM is the drum's answer
1fa87 MARACAS / МАРАКАСЫ
1fa88 FLUTE / ФЛЕЙТА
1f4f1 SMARTPHONE / СМАРТФОН
1f4f2 - mobile phone with arrow: a sign
260e TELEPHONE / ТЕЛЕФОН
1f4de - telephone receiver: TELEPHONE is the telephone's answer
1f4df - pager: few know it now
1f4e0 FAX / ФАКС
1f50b BATTERY / БАТАРЕЙКА
1faab - low battery: BATTERY is the battery's answer
1f50c PLUG / ВИЛКА
1f4bb LAPTOP / НОУТБУК
1f5a5 COMPUTER / КОМПЬЮТЕР
1f5a8 PRINTER / ПРИНТЕР
2328 KEYBOARD / КЛАВИАТУРА
1f5b1 MOUSE / МЫШЬ
1f5b2 - trackball: few know it
1f4bd - computer disk: DISC is the CD's answer
1f4be - floppy disk: few know it now
1f4bf DISC / ДИСК
1f4c0 DISC / ДИСК
1f9ee ABACUS / СЧЕТЫ
1f3a5 - movie camera: CAMERA is the camera's answer
1f39e FILM / ПЛЕНКА
1f4fd PROJECTOR / ПРОЕКТОР
1f3ac - clapper board: no shared short name
1f4fa TELEVISION / ТЕЛЕВИЗОР
1f4f7 CAMERA / ФОТОАППАРАТ
1f4f8 CAMERA / ФОТОАППАРАТ
1f4f9 - video camera: CAMERA is the camera's answer
1f4fc - videocassette: few know it now
1f50d - magnifying glass: LUPA and MAGNIFYING GLASS differ in length and form
1f50e - magnifying glass: LUPA and MAGNIFYING GLASS differ in length and form
1f56f CANDLE / СВЕЧА
1f4a1 BULB / ЛАМПОЧКА
1f526 FLASHLIGHT / ФОНАРИК
1f3ee LANTERN / ФОНАРЬ
1fa94 - diya lamp: Indian
1f4d4 - notebook with cover: NOTEBOOK is the notebook's answer
1f4d5 BOOK / КНИГА
1f4d6 BOOK / КНИГА
1f4d7 BOOK / КНИГА
1f4d8 BOOK / КНИГА
1f4d9 BOOK / КНИГА
1f4da BOOKS / КНИГИ
1f4d3 NOTEBOOK / ТЕТРАДЬ
1f4d2 - ledger: NOTEBOOK is the notebook's answer
1f4c3 - page with curl: no shared short name
1f4dc SCROLL / СВИТОК
1f4c4 - page: no shared short name
1f4f0 NEWSPAPER / ГАЗЕТА
1f5de - rolled-up newspaper: NEWSPAPER is the newspaper's answer
1f4d1 - bookmark tabs: BOOKMARK is the bookmark's answer
1f516 BOOKMARK / ЗАКЛАДКА
1f3f7 LABEL / БИРКА
1fa99 COIN / МОНЕТА
1f4b0 - money bag: no shared short name
1f4b4 - yen banknote: a currency
1f4b5 DOLLAR / ДОЛЛАР
1f4b6 EURO / ЕВРО
1f4b7 - pound banknote: ФУНТ is also a weight
1f4b8 - money with wings: no shared short name
1f4b3 - credit card: КАРТА is the map's answer
1f9fe RECEIPT / ЧЕК
1f4b9 - a chart
2709 ENVELOPE / КОНВЕРТ
1f4e7 - e-mail: has a hyphen
1f4e8 - incoming envelope: ENVELOPE is the envelope's answer
1f4e9 - envelope with arrow: ENVELOPE is the envelope's answer
1f4e4 - outbox tray: no shared short name
1f4e5 - inbox tray: no shared short name
1f4e6 PARCEL / ПОСЫЛКА
1f4eb - mailbox: ПОЧТОВЫЙ ЯЩИК is too long
1f4ea - mailbox: ПОЧТОВЫЙ ЯЩИК is too long
1f4ec - mailbox: ПОЧТОВЫЙ ЯЩИК is too long
1f4ed - mailbox: ПОЧТОВЫЙ ЯЩИК is too long
1f4ee - postbox: ПОЧТОВЫЙ ЯЩИК is too long
1f5f3 - ballot box: no shared short name
270f PENCIL / КАРАНДАШ
2712 - nib: no shared short name
1f58b - fountain pen: РУЧКА is the umbrella handle's answer
1f58a - pen: РУЧКА is the umbrella handle's answer
1f58c BRUSH / КИСТЬ
1f58d CRAYON / МЕЛОК
1f4dd - memo: no shared short name
1f4bc BRIEFCASE / ПОРТФЕЛЬ
1f4c1 FOLDER / ПАПКА
1f4c2 FOLDER / ПАПКА
1f5c2 - card index dividers: no shared short name
1f4c5 CALENDAR / КАЛЕНДАРЬ
1f4c6 CALENDAR / КАЛЕНДАРЬ
1f5d2 - spiral notepad: NOTEBOOK is the notebook's answer
1f5d3 - spiral calendar: CALENDAR is the calendar's answer
1f4c7 - card index: no shared short name
1f4c8 - a chart
1f4c9 - a chart
1f4ca - a chart
1f4cb - clipboard: ПЛАНШЕТ now means a tablet
1f4cc - pushpin: PUSHPIN/КНОПКА are not both sure
1f4cd - round pushpin: no shared short name
1f4ce PAPERCLIP / СКРЕПКА
1f587 - linked paperclips: PAPERCLIP is the paperclip's answer
1f4cf RULER / ЛИНЕЙКА
1f4d0 TRIANGLE / ТРЕУГОЛЬНИК
2702 SCISSORS / НОЖНИЦЫ
1f5c3 - card file box: no shared short name
1f5c4 - file cabinet: no shared short name
1f5d1 - wastebasket: no shared short name
1f512 LOCK / ЗАМОК
1f513 LOCK / ЗАМОК
1f50f - locked with pen: LOCK is the lock's answer
1f510 - locked with key: LOCK is the lock's answer
1f511 KEY / КЛЮЧ
1f5dd KEY / КЛЮЧ
1f528 HAMMER / МОЛОТОК
1fa93 AXE / ТОПОР
26cf PICKAXE / КИРКА
2692 - hammer and pick: two tools, no one name
1f6e0 - hammer and wrench: two tools, no one name
1f5e1 DAGGER / КИНЖАЛ
2694 SWORDS / МЕЧИ
1f4a3 BOMB / БОМБА
1fa83 BOOMERANG / БУМЕРАНГ
1f3f9 - bow and arrow: BOW is the ribbon's answer, ЛУК the onion's
1f6e1 SHIELD / ЩИТ
1fa9a SAW / ПИЛА
1f527 - wrench: its Russian name КЛЮЧ is the key's answer
1fa9b SCREWDRIVER / ОТВЕРТКА
1f529 BOLT / БОЛТ
2699 GEAR / ШЕСТЕРЕНКА
1f5dc - clamp: CLDR's CLAMP/КОМПРЕССОР differ, and the right word (СТРУБЦИНА) is rare
2696 SCALES / ВЕСЫ
1f9af - white cane: no shared short name
1f517 - link: CLDR's LINK/ГИПЕРССЫЛКА differ (a chain link is not a hyperlink)
26d3 CHAIN / ЦЕПЬ
1fa9d HOOK / КРЮК
1f9f0 - toolbox: ЯЩИК is any box, ЯЩИК ДЛЯ ИНСТРУМЕНТОВ too long
1f9f2 MAGNET / МАГНИТ
1fa9c LADDER / ЛЕСТНИЦА
2697 - alembic: few know it
1f9ea - test tube: no shared short name
1f9eb - Petri dish: no shared short name
1f9ec DNA / ДНК
1f52c MICROSCOPE / МИКРОСКОП
1f52d TELESCOPE / ТЕЛЕСКОП
1f4e1 ANTENNA / АНТЕННА
1f489 SYRINGE / ШПРИЦ
1fa78 BLOOD / КРОВЬ
1f48a PILL / ТАБЛЕТКА
1fa79 - adhesive bandage: PLASTER is British only, BANDAGE is a БИНТ
1fa7c CRUTCH / КОСТЫЛЬ
1fa7a STETHOSCOPE / СТЕТОСКОП
1fa7b - X-ray: has a hyphen
1f6aa DOOR / ДВЕРЬ
1f6d7 ELEVATOR / ЛИФТ
1fa9e MIRROR / ЗЕРКАЛО
1fa9f WINDOW / ОКНО
1f6cf BED / КРОВАТЬ
1f6cb SOFA / ДИВАН
1fa91 CHAIR / СТУЛ
1f6bd TOILET / УНИТАЗ
1faa0 PLUNGER / ВАНТУЗ
1f6bf SHOWER / ДУШ
1f6c1 BATH / ВАННА
1faa4 MOUSETRAP / МЫШЕЛОВКА
1fa92 RAZOR / БРИТВА
1f9f4 - lotion bottle: no shared short name
1f9f7 PIN / БУЛАВКА
1f9f9 BROOM / МЕТЛА
1f9fa BASKET / КОРЗИНА
1f9fb - roll of paper: no shared short name
1faa3 BUCKET / ВЕДРО
1f9fc SOAP / МЫЛО
1fae7 BUBBLES / ПУЗЫРИ
1faa5 TOOTHBRUSH / ЗУБНАЯ ЩЕТКА
1f9fd SPONGE / ГУБКА
1f9ef - fire extinguisher: ОГНЕТУШИТЕЛЬ is long and rare
1f6d2 CART / ТЕЛЕЖКА
1f6ac - smoking
26b0 - death
1faa6 - death
26b1 - death
1f9ff - an amulet: no shared name
1faac - an amulet: no shared name
1f5ff - moai: no shared short name
1faa7 - placard: no shared short name
1faaa - identification card: no shared short name
"""


def parse(text):
    """(names, drops): code -> (EN, RU) and code -> reason."""
    names, drops = {}, {}
    for line in text.strip().splitlines():
        code, rest = line.split(" ", 1)
        if code in names or code in drops:
            raise ValueError(f"{code} is judged twice")
        if rest.startswith("- "):
            drops[code] = rest[2:]
        else:
            en, ru = (part.strip() for part in rest.split(" / "))
            names[code] = (en, ru)
    return names, drops


NAMES, DROPS = parse(NAMES_TEXT)
