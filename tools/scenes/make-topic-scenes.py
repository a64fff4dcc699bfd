#!/usr/bin/env python3
"""Writes the scene data of the ordinary topics and the chooser's tiles from the list of topics.

The common structure is written once, by hand: Shapes/TopicScene.json (the scene) and
Shapes/TopicPlane.json (the UI plane), with their parts under Shapes/Topic/. What differs per
topic comes from here:

  assets/Scenes/<CODE>.json            the scene: Shapes/TopicScene with the topic's parameters
  assets/UI/Topics/<CODE>.json         the plane: Shapes/TopicPlane with the topic's parameters
  assets/Shapes/Topics/<CODE>Places.json   one tappable object per content key on the globe
  assets/Shapes/Topics/<CODE>Shows.json    one show object per content key
  assets/File/Json/UIPlanes.json       the topic planes' entries (other entries are kept)
  assets/UI/<CODE>/<key>.png           the pictures of a picture page (the objects' cards)
  assets/Shapes/ChooserTiles.json      the chooser's topic tiles, in the list's order

A topic outside the family with a "stage" in the list (the quiz) gets the family's scene without
objects; its plane is written by hand. A topic with "markers" (the weather) gets the family's
scene with a place marker per content key: the key's object with its label facing the camera
and a TQBtn that searches the entry's "str"; its plane is written by hand too.

The list of topics (assets/File/Json/Topics.json) gives each topic's code, title, controller and
family style and the view of its globe; each object's content-table entry gives its place on the
globe ("place": [latitude, longitude] in degrees; real places are nudged apart so that
neighbouring objects stay tappable, topics without a geography use a pattern) and, for topics
whose objects are links, its "url". Objects are drawn with their picture cards
(UI/Art/Cards/<CODE>/<key>, from tools/art). Usage:

  tools/scenes/make-topic-scenes.py           write what is missing or out of date
  tools/scenes/make-topic-scenes.py --check   only report it; exit status 1 when anything is
"""

import argparse
import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"

LIST = ASSETS / "File/Json/Topics.json"


def load_topics():
    """The list of topics: every topic in chooser order, the ordinary family's members, the
    topics outside the family whose scene is the family's (a "stage" and a plane of their own)
    and those whose objects are place markers ("markers")."""
    entries = json.loads(LIST.read_text(encoding="utf-8"))["Topics"]
    family = {e["code"]: e for e in entries if "family" in e}
    staged = {e["code"]: e for e in entries if "stage" in e and "family" not in e}
    marked = {e["code"]: e for e in entries if "markers" in e and "family" not in e}
    return entries, family, staged, marked


# A marker topic's objects as the family would style them: a label facing the camera.
MARKER_STYLE = {"objects": "facing", "creatures": "none"}


GLOBE_RADIUS = 0.15  # a 30 cm globe: the topic globe's sphere is scaled 0.3
OBJECT_SCALE = 0.03  # a topic object's size on the globe
CARD = [0.8, 1.0]  # a picture card's width and height (its pictures are 4:5)
SHOW_HEIGHT = 0.34  # a show object's height in front of the fixed camera (the view is 0.715)

PALETTE = ["#E74C3C", "#F39C12", "#F1C40F", "#2ECC71", "#1ABC9C", "#3498DB", "#9B59B6",
           "#E91E63", "#FF7043", "#26A69A", "#7E57C2"]


# ---- small helpers ----

def r3(v):
    return [round(float(x), 4) + 0.0 for x in v]


def colour(key_index):
    return PALETTE[key_index % len(PALETTE)]


def card_path(code, key):
    return f"UI/Art/Cards/{code}/{key}"


def surface_pose(lat, lon, radius):
    """Position on the globe and the local angles whose forward (+z) points outwards."""
    phi, lam = math.radians(lat), math.radians(lon)
    n = (math.cos(phi) * math.sin(lam), math.sin(phi), -math.cos(phi) * math.cos(lam))
    pitch = -math.degrees(math.asin(max(-1.0, min(1.0, n[1]))))
    yaw = math.degrees(math.atan2(n[0], n[2]))
    return r3([c * radius for c in n]), r3([pitch, yaw, 0])


def local_offset(lat, lon, to_lat, to_lon, radius, scale):
    """Where the point (to_lat, to_lon) of the globe lies in the frame of an object standing at
    (lat, lon) (the frame of surface_pose: rotation y then x, +z outwards), in its own units."""
    _, (pitch, yaw, _) = surface_pose(lat, lon, radius)
    at = surface_pose(lat, lon, radius)[0]
    to = surface_pose(to_lat, to_lon, radius)[0]
    d = [b - a for a, b in zip(at, to)]
    cy, sy = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    cx, sx = math.cos(math.radians(pitch)), math.sin(math.radians(pitch))
    # inverse of Ry(yaw) * Rx(pitch)
    v = (cy * d[0] - sy * d[2], d[1], sy * d[0] + cy * d[2])
    v = (v[0], cx * v[1] + sx * v[2], -sx * v[1] + cx * v[2])
    return [c / scale for c in v]


def mesh(name, shape, colour_, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, extra=None,
         children=None):
    node = {"name": name, "transform": {"position": r3(position), "scale": r3(scale)}}
    if rotation is not None:
        node["transform"]["rotation"] = r3(rotation)
    renderer = {"type": "MeshRenderer", "mesh": shape, "color": colour_}
    if extra:
        renderer.update(extra)
    node["components"] = [renderer]
    if children:
        node["children"] = children
    return node


def group(name, children, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, components=None):
    node = {"name": name, "transform": {"position": r3(position), "scale": r3(scale)}}
    if rotation is not None:
        node["transform"]["rotation"] = r3(rotation)
    if components:
        node["components"] = components
    node["children"] = children
    return node


# ---- creature motion ----

def keys(*pairs):
    return [[t, r3(v)] for t, v in pairs]


def creature_clips(pose, lift, turn):
    """Idle bob, a look round and a call, each a short clip over the card's rest pose
    (position, rotation, scale), lifted along `lift` and turned about `turn`."""
    position, rotation, scale = pose
    up = [p + d for p, d in zip(position, lift)]
    grown = [scale[0] * 1.25, scale[1] * 1.25, scale[2]]

    def turned(degrees):
        return [r + degrees * t for r, t in zip(rotation, turn)]

    return [
        {"name": "Idle", "length": 2, "loop": True,
         "position": keys((0, position), (1, up), (2, position))},
        {"name": "Look", "length": 1.6,
         "rotation": keys((0, rotation), (0.4, turned(12)), (1.2, turned(-12)), (1.6, rotation))},
        {"name": "Call", "length": 1.2,
         "scale": keys((0, scale), (0.3, grown), (0.9, grown), (1.2, scale)),
         "position": keys((0, position), (0.3, up), (0.9, up), (1.2, position))},
    ]


def animated(kind, clips):
    """An Animation, or an animator with a bool per clip resting in Idle."""
    if kind == "Animator":
        return {"type": "Animator", "clips": clips, "rest": "Idle"}
    return {"type": "Animation", "clips": clips}


# ---- the show objects: the object's picture card in front of the fixed camera ----

def show_object(code, topic, key):
    size = [CARD[0] * SHOW_HEIGHT, CARD[1] * SHOW_HEIGHT, 1]
    card = mesh("Card", "Quad", "#FFFFFF", scale=size, extra={"texture": card_path(code, key)})
    if family(topic)["creatures"] != "none":
        # Creatures bob and look round while they are shown.
        card["components"] += [
            {"type": "Animation",
             "clips": creature_clips(([0, 0, 0], [0, 0, 0], size), [0, 0.02, 0], [0, 0, 1])},
            {"type": "PlayAni", "IdleAniList": ["Idle", "Look"]}]
    # A controller that always turns the object to (0, 90, 0) gets a model turned back, so that
    # the card faces the camera either way.
    full = family(topic)["show"] == "Full"
    model = group("Model", [card], rotation=None if full else [0, -90, 0])
    # Shown alone in front of the camera, it turns and scales under the fingers.
    node = {"name": f"{key}Obj", "components": [{"type": "FingerTouch"}]}
    if full:
        node["components"].insert(0, {"type": "NormalVector", "OldAngle": [0, 0, 0]})
    node["children"] = [model]
    return node


# ---- the topic objects on the globe (+z out of the globe) ----

def place_object(code, topic, index, key, lat, lon, links, card_at=None):
    position, rotation = surface_pose(lat, lon, GLOBE_RADIUS)
    # A card of a crowded place stands a little away ("card" in the table), on a stalk from
    # its place, so that neighbouring cards stay apart and the object stays where it is.
    shift = [0.0, 0.0, 0.0]
    if card_at is not None:
        shift = local_offset(lat, lon, card_at[0], card_at[1], GLOBE_RADIUS, OBJECT_SCALE)
    objects = family(topic)["objects"]
    obj = {"type": f"{code}ObjCheck" if objects == "facing" else f"{code}Obj"}
    if objects == "link":
        obj["url"] = links[key]
    card_centre = r3([shift[0], shift[1], shift[2] + 0.3]) if card_at is not None else [0, 0, 0.3]
    # A topic with many objects has smaller cards ("cardScale"), so that all of them fit apart.
    size = family(topic).get("cardScale", 1.0)
    components = [obj, {"type": "SphereCollider", "center": card_centre, "radius": r3([size])[0]}]
    # The card lies just above the globe, its picture facing outwards.
    card_pose = (card_centre, [0, 180, 0], [CARD[0] * 2 * size, CARD[1] * 2 * size, 1])
    card = mesh("Card", "Quad", "#FFFFFF", position=card_pose[0], rotation=card_pose[1],
                scale=card_pose[2], extra={"texture": card_path(code, key)})
    children = [card]
    if card_at is not None:
        length = math.hypot(shift[0], shift[1])
        children.append(mesh("Stalk", "Cube", "#FFFFFF",
                             position=(shift[0] / 2, shift[1] / 2, 0.15 + shift[2] / 2),
                             rotation=(0, 0, math.degrees(math.atan2(-shift[0], shift[1]))),
                             scale=(0.08, length, 0.08)))
        children.append(mesh("Pin", "Sphere", colour(index), position=(0, 0, 0.15),
                             scale=(0.3, 0.3, 0.3)))
    if family(topic)["creatures"] == "calling":
        # The creature's card is its first child, which its creature animation plays.
        kind = "Animator" if index % 2 else "Animation"
        card["components"].append(animated(kind, creature_clips(card_pose, [0, 0, 0.3],
                                                                [0, 0, 1])))
        components.append({"type": f"{code}Ani", "IdleAniList": ["Idle", "Look"],
                           "CallAniList": ["Call"]})
    elif objects == "facing":
        # The card is the label, shown while the country faces the camera; a pin marks the
        # place the rest of the time.
        card["name"] = "Label"
        if card_at is None:
            children.append(mesh("Pin", "Sphere", colour(index), position=(0, 0, 0.15),
                                 scale=(0.5, 0.5, 0.5)))
    return {"name": key,
            "transform": {"position": position, "rotation": rotation,
                          "scale": [OBJECT_SCALE] * 3},
            "components": components,
            "children": children}


# ---- files ----

def content_entries(code):
    """The entries of a content table in order, each as (key, entry)."""
    table = json.loads((ASSETS / "File/Json" / f"{code}.json").read_text(encoding="utf-8"))
    out = []
    for entry in table[f"{code}s"]:
        index = entry["index"]
        out.append((index if isinstance(index, str) else str(index), entry))
    return out


def dump(value, indent=0, width=100):
    """JSON with short objects and lists on one line, for readable diffs."""
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = [f"{pad}{json.dumps(k, ensure_ascii=False)}: {dump(v, indent + 2, width)}"
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dump(v, indent + 2, width) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def template(comment, children):
    return dump({"// ": comment, "root": {"children": children}}) + "\n"


def view_angles(lat, lon):
    """Local angles (applied z, x, then y) that bring a point of the globe to the front,
    facing the fixed camera: turn it to longitude 0, then tilt it to the equator."""
    a, b = math.radians(-lat), math.radians(lon)
    ca, sa, cb, sb = math.cos(a), math.sin(a), math.cos(b), math.sin(b)
    rx = [[1, 0, 0], [0, ca, -sa], [0, sa, ca]]
    ry = [[cb, 0, sb], [0, 1, 0], [-sb, 0, cb]]
    m = [[sum(rx[i][k] * ry[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    x = math.degrees(math.asin(max(-1.0, min(1.0, -m[1][2]))))
    y = math.degrees(math.atan2(m[0][2], m[2][2]))
    z = math.degrees(math.atan2(m[1][0], m[1][1]))
    return r3([x, y, z])


def scene_file(code, topic, view, camera_x=0.0, portrait_camera_y=0.0):
    x, y, z = view_angles(*view)
    return dump({"shape": "Shapes/TopicScene",
                 "with": {"CODE": code, "CONTROL": topic["control"], "CAMERAX": float(camera_x),
                          "PORTRAITCAMERAY": float(portrait_camera_y),
                          "VIEWX": x, "VIEWY": y, "VIEWZ": z}}) + "\n"


def plane_file(code, topic):
    style = family(topic)
    plain = not style["photoPage"]
    return dump({"shape": "Shapes/TopicPlane",
                 "with": {"CODE": code, "PANEL": f"{code}UIPanel",
                          "TITLE_ZH": topic["title"]["zh"], "TITLE_EN": topic["title"]["en"],
                          "NAMEBUTTONS": "Shapes/Topic/Empty" if plain
                          else "Shapes/Topic/NameButtons",
                          "SHOWBUTTONS": "Shapes/Topic/Empty" if plain
                          else "Shapes/Topic/ShowButtonsCry" if style["cry"]
                          else "Shapes/Topic/ShowButtons",
                          "STORY": "Shapes/Topic/PicturePage" if style["storyPage"] == "picture"
                          else "Shapes/Topic/TextPage"}}) + "\n"


def family(topic):
    return topic["family"]


def chooser_tiles(entries):
    """The chooser's tiles, one per topic of the list, one tile a line."""
    tiles = []
    for e in entries:
        name = "Choose" + e["code"]
        tiles.append({"name": name, "include": "UI/Parts/TopicTile",
                      "with": {"NAME": name, "CODE": e["code"], "ZH": e["title"]["zh"],
                               "EN": e["title"]["en"], "COLOR": e["tile"]}})
    lines = ",\n".join("      " + json.dumps(t, ensure_ascii=False) for t in tiles)
    comment = ("The chooser's topic tiles, in the order of the list of topics. Written by "
               "tools/scenes/make-topic-scenes.py from assets/File/Json/Topics.json.")
    return ('{\n  "// ": ' + json.dumps(comment, ensure_ascii=False) +
            ',\n  "root": {\n    "children": [\n' + lines + "\n    ]\n  }\n}\n")


def plane_table(current, topics):
    """The plane table with an entry for each topic plane, one entry a line, others kept."""
    entries = json.loads(current)["UIPlanes"] if current else []
    by_plane = {e["Plane"]: e for e in entries}
    for code in topics:
        by_plane.setdefault(code, {"Plane": code, "Path": f"UI/Topics/{code}"})
        by_plane[code]["Path"] = f"UI/Topics/{code}"
    order = [e["Plane"] for e in entries] + [c for c in topics if c not in
                                               [e["Plane"] for e in entries]]
    lines = ",\n".join("    " + json.dumps(by_plane[p], ensure_ascii=False) for p in order)
    return '{\n  "UIPlanes": [\n' + lines + "\n  ]\n}\n"


def marker_object(code, topic, index, key, entry):
    """A place marker: the facing object of its key with a TQBtn that searches its "str"."""
    styled = dict(topic, family=dict(MARKER_STYLE, **topic["markers"]))
    node = place_object(code, styled, index, key, *entry["place"], {}, entry.get("card"))
    node["components"].insert(1, {"type": f"{code}Btn", "str": entry["str"]})
    return node


def cardless(code, keys_):
    """The problem of the keys that have no picture card yet, or None."""
    missing = [k for k in keys_ if not (ASSETS / (card_path(code, k) + ".png")).exists()]
    if missing:
        return (f"{code}: keys without a picture card: {missing} "
                "(tools/art/make-art.sh draws them)")
    return None


def marker_outputs(code, topic, files, problems):
    table = content_entries(code)
    keys_ = [k for k, _ in table]
    missing = [k for k, e in table if "place" not in e or "str" not in e]
    if missing:
        problems.append(f"{code}: entries without a place or a search text (str): {missing}")
        return
    if problem := cardless(code, keys_):
        problems.append(problem)
        return
    files[f"Scenes/{code}.json"] = scene_file(code, topic, topic["markers"]["view"])
    files[f"Shapes/Topics/{code}Places.json"] = template(
        f"The {code} place markers on the topic globe, one per content key. Written by "
        "tools/scenes/make-topic-scenes.py from the content table.",
        [marker_object(code, topic, i, k, e) for i, (k, e) in enumerate(table)])
    # A chosen place stays on the globe, so nothing is shown alone.
    files[f"Shapes/Topics/{code}Shows.json"] = template(
        f"The {code} places stay on the globe when chosen: no show objects. Written by "
        "tools/scenes/make-topic-scenes.py.", [])
    # The picture beside a chosen place's texts: its card.
    for k in keys_:
        files[f"UI/{code}/{k}.png"] = (ASSETS / (card_path(code, k) + ".png")).read_bytes()
    if not (ASSETS / f"UI/Topics/{code}.json").exists():
        problems.append(f"{code}: its plane UI/Topics/{code}.json is missing")


def outputs():
    entries, topics, staged, marked = load_topics()
    files = {}
    problems = []
    for code, topic in topics.items():
        table = content_entries(code)
        keys_ = [k for k, _ in table]
        places = {k: e["place"] for k, e in table if "place" in e}
        links = {k: e["url"] for k, e in table if "url" in e}
        cards = {k: e["card"] for k, e in table if "card" in e}
        missing = [k for k in keys_ if k not in places]
        if family(topic)["objects"] == "link":
            missing += [f"{k} (url)" for k in keys_ if k not in links]
            bad = [k for k, url in links.items() if not url.startswith("https://")]
            if bad:
                problems.append(f"{code}: links must be https: {', '.join(bad)}")
        if problem := cardless(code, keys_):
            problems.append(problem)
        if missing:
            problems.append(f"{code}: entries without a place: {missing} (its content table)")
            continue
        files[f"Scenes/{code}.json"] = scene_file(code, topic, family(topic)["view"])
        files[f"UI/Topics/{code}.json"] = plane_file(code, topic)
        files[f"Shapes/Topics/{code}Places.json"] = template(
            f"The {code} objects on the topic globe, one per content key. Written by "
            "tools/scenes/make-topic-scenes.py from the content table.",
            [place_object(code, topic, i, k, *places[k], links, cards.get(k))
             for i, k in enumerate(keys_)])
        if family(topic)["storyPage"] == "picture":
            # The picture page shows the object's picture under UI/<CODE>/<key>: its card.
            for k in keys_:
                files[f"UI/{code}/{k}.png"] = (ASSETS / (card_path(code, k) + ".png")).read_bytes()
        files[f"Shapes/Topics/{code}Shows.json"] = template(
            f"The {code} show objects, one per content key. Written by "
            "tools/scenes/make-topic-scenes.py from the content table and the picture cards.",
            [show_object(code, topic, k) for k in keys_])
    for code, topic in staged.items():
        # The family's scene without objects on the globe; the plane UI/Topics/<CODE> is written
        # by hand.
        stage = topic["stage"]
        files[f"Scenes/{code}.json"] = scene_file(code, topic, stage["view"], stage["cameraX"],
                                                  stage.get("portraitCameraY", 0.0))
        for part in ("Places", "Shows"):
            files[f"Shapes/Topics/{code}{part}.json"] = template(
                f"The {code} scene has no {part.lower()} of its own. Written by "
                "tools/scenes/make-topic-scenes.py.", [])
        if not (ASSETS / f"UI/Topics/{code}.json").exists():
            problems.append(f"{code}: its plane UI/Topics/{code}.json is missing")
    for code, topic in marked.items():
        marker_outputs(code, topic, files, problems)
    planes = ASSETS / "File/Json/UIPlanes.json"
    files["File/Json/UIPlanes.json"] = plane_table(
        planes.read_text(encoding="utf-8") if planes.exists() else "",
        list(topics) + list(staged) + list(marked))
    files["Shapes/ChooserTiles.json"] = chooser_tiles(entries)
    return files, problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="report out-of-date files instead of writing them")
    args = parser.parse_args()
    files, problems = outputs()
    for p in problems:
        print(p, file=sys.stderr)
    def current(path, content):
        target = ASSETS / path
        if not target.exists():
            return False
        if isinstance(content, bytes):
            return target.read_bytes() == content
        return target.read_text(encoding="utf-8") == content

    stale = [path for path, content in files.items() if not current(path, content)]
    if args.check:
        for path in stale:
            print(f"out of date: assets/{path} (run tools/scenes/make-topic-scenes.py)",
                  file=sys.stderr)
        return 1 if stale or problems else 0
    for path in stale:
        target = ASSETS / path
        target.parent.mkdir(parents=True, exist_ok=True)
        if isinstance(files[path], bytes):
            target.write_bytes(files[path])
        else:
            target.write_text(files[path], encoding="utf-8")
        print(f"wrote assets/{path}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
