#!/usr/bin/env python3
"""Writes the scene data of the twelve ordinary topics from their content tables.

The common structure is written once, by hand: Shapes/TopicScene.json (the scene) and
Shapes/TopicPlane.json (the UI plane), with their parts under Shapes/Topic/. What differs per
topic comes from here:

  assets/Scenes/<CODE>.json            the scene: Shapes/TopicScene with the topic's parameters
  assets/UI/Topics/<CODE>.json         the plane: Shapes/TopicPlane with the topic's parameters
  assets/Shapes/Topics/<CODE>Places.json   one tappable object per content key on the globe
  assets/Shapes/Topics/<CODE>Shows.json    one show object per content key
  assets/File/Json/UIPlanes.json       the twelve planes' entries (other entries are kept)

Objects are placed by tools/scenes/topic-places.json. Usage:

  tools/scenes/make-topic-scenes.py           write what is missing or out of date
  tools/scenes/make-topic-scenes.py --check   only report it; exit status 1 when anything is
"""

import argparse
import colorsys
import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
PLACES = Path(__file__).resolve().parent / "topic-places.json"

# How each topic's controller presents a chosen object (as its topic header says): "Full"
# turns it to its NormalVector angles, the others always to (0, 90, 0).
TOPICS = {
    "KL": dict(control="KLContronl", choose="FixedAngle", title=("恐龙", "Dinosaurs"),
               accent="#D4622B", backdrop="#1F3B2D", look="creature", cry=True),
    "DW": dict(control="DWContronl", choose="InPlace", title=("动物", "Animals"),
               accent="#3E9B4F", backdrop="#1E3A26", look="animal", cry=True),
    "KC": dict(control="KCContronl", choose="InPlace", title=("昆虫", "Insects"),
               accent="#6E9E2F", backdrop="#26361C", look="insect", cry=True),
    "JZ": dict(control="JZControl", choose="FixedAngle", title=("建筑", "Famous Buildings"),
               accent="#B5573B", backdrop="#3A2A24", look="building"),
    "JT": dict(control="JTControl", choose="Full", title=("交通", "Transport"),
               accent="#2F7DC1", backdrop="#1C2F45", look="vehicle", angle=[10, -30, 0]),
    "SC": dict(control="SCControl", choose="FixedAngle", title=("山川", "Mountains and Rivers"),
               accent="#2E8C7E", backdrop="#1B3533", look="landform"),
    "JQ": dict(control="JQControl", choose="Full", title=("节气", "Solar Terms"),
               accent="#C0813A", backdrop="#35291A", look="season", angle=[0, 0, 0]),
    "XZ": dict(control="XZControl", choose="FixedAngle", title=("星座", "Constellations"),
               accent="#5E55B8", backdrop="#0E1030", look="stars"),
    "DL": dict(control="DLControl", choose="Full", title=("大陆", "Continents and Oceans"),
               accent="#3A7FB0", backdrop="#142C40", look="region", angle=[0, 0, 0]),
    "SJ": dict(control="SJControl", choose="FixedAngle", title=("世界", "Countries of the World"),
               accent="#C2415B", backdrop="#2E1A24", look="flag", obj="SJObjCheck",
               plain=True),
    "YZ": dict(control="YZControl", choose="FixedAngle", title=("宇宙", "The Solar System"),
               accent="#4B4FA8", backdrop="#05071A", look="planet"),
    "VR": dict(control="VRControl", choose="Nothing", title=("VR 全景", "VR Panoramas"),
               accent="#8E44AD", backdrop="#24163A", look="panorama", obj="VRObj"),
}

GLOBE_RADIUS = 0.2  # the topic globe's sphere is scaled 0.4
OBJECT_SCALE = 0.035  # a topic object's size on the globe
MODEL_SCALE = 0.3  # a show object's size in front of the fixed camera

PALETTE = ["#E74C3C", "#F39C12", "#F1C40F", "#2ECC71", "#1ABC9C", "#3498DB", "#9B59B6",
           "#E91E63", "#FF7043", "#26A69A", "#7E57C2"]

PLANETS = {
    "Sun": ("#FFC107", 1.5), "Mercury": ("#9E9E9E", 0.45), "Venus": ("#E6C27A", 0.7),
    "Earth": ("#3F8FE0", 0.75), "Moon": ("#CFCFCF", 0.4), "Mars": ("#D2553A", 0.55),
    "Jupiter": ("#D9A066", 1.25), "Saturn": ("#E8D28A", 1.1), "Uranus": ("#8FD8E8", 0.9),
    "Neptune": ("#4062D8", 0.9),
}
RIVERS = {"YangtzeRiver", "YellowRiver", "Nile", "Amazon", "Mississippi"}
OCEANS = {"PacificOcean", "AtlanticOcean", "IndianOcean", "ArcticOcean"}
# Rough star patterns, x to the right and y up across a chart one unit wide.
STARS = {
    "UrsaMajor": [(-0.45, 0.1), (-0.3, 0.15), (-0.15, 0.1), (0.0, 0.05), (0.05, -0.15),
                  (0.35, -0.15), (0.4, 0.05)],
    "UrsaMinor": [(-0.4, 0.3), (-0.25, 0.2), (-0.1, 0.1), (0.05, 0.0), (0.1, -0.2),
                  (0.35, -0.2), (0.3, 0.0)],
    "Orion": [(-0.25, 0.35), (0.25, 0.3), (-0.08, 0.02), (0.0, 0.0), (0.08, -0.02),
              (-0.22, -0.35), (0.28, -0.3)],
    "Cassiopeia": [(-0.4, 0.1), (-0.2, -0.15), (0.0, 0.05), (0.2, -0.15), (0.4, 0.12)],
    "Cygnus": [(0.0, 0.38), (0.0, 0.1), (0.0, -0.35), (-0.3, 0.05), (0.3, 0.15)],
    "Lyra": [(0.0, 0.35), (-0.08, 0.1), (0.12, 0.08), (-0.12, -0.25), (0.08, -0.28)],
    "Aquila": [(-0.1, 0.15), (0.0, 0.05), (0.1, -0.05), (-0.3, -0.2), (0.3, 0.25)],
    "Scorpius": [(0.35, 0.35), (0.25, 0.2), (0.12, 0.1), (0.0, -0.05), (-0.05, -0.25),
                 (-0.2, -0.35), (-0.35, -0.25), (-0.38, -0.1)],
    "Leo": [(0.3, 0.3), (0.15, 0.35), (0.05, 0.2), (0.1, 0.0), (-0.05, -0.1), (-0.4, -0.05),
            (-0.35, 0.15)],
    "Crux": [(0.0, 0.35), (0.0, -0.35), (-0.25, 0.0), (0.25, 0.05), (0.1, -0.12)],
}


# ---- small helpers ----

def r3(v):
    return [round(float(x), 4) + 0.0 for x in v]


def colour(key_index, topic_code, key):
    if topic_code == "YZ" and key in PLANETS:
        return PLANETS[key][0]
    return PALETTE[key_index % len(PALETTE)]


def shade(hex_colour, factor):
    r, g, b = (int(hex_colour[i:i + 2], 16) / 255 for i in (1, 3, 5))
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    r, g, b = colorsys.hls_to_rgb(h, max(0.0, min(1.0, l * factor)), s)
    return "#%02X%02X%02X" % (round(r * 255), round(g * 255), round(b * 255))


def surface_pose(lat, lon, radius):
    """Position on the globe and the local angles whose forward (+z) points outwards."""
    phi, lam = math.radians(lat), math.radians(lon)
    n = (math.cos(phi) * math.sin(lam), math.sin(phi), -math.cos(phi) * math.cos(lam))
    pitch = -math.degrees(math.asin(max(-1.0, min(1.0, n[1]))))
    yaw = math.degrees(math.atan2(n[0], n[2]))
    return r3([c * radius for c in n]), r3([pitch, yaw, 0])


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


def creature_clips(base_pos, base_scale, up):
    """Idle bob, a look round and a call, each a short clip over the body's rest pose."""
    lift = [b + 0.18 * u for b, u in zip(base_pos, up)]
    grown = [s * 1.25 for s in base_scale]
    spin = [0, 0, 1] if up[2] else [0, 1, 0]
    look = [[0, [0, 0, 0]], [0.4, [a * 28 for a in spin]], [1.2, [a * -28 for a in spin]],
            [1.6, [0, 0, 0]]]
    return [
        {"name": "Idle", "length": 2, "loop": True,
         "position": keys((0, base_pos), (1, lift), (2, base_pos))},
        {"name": "Look", "length": 1.6, "rotation": [[t, r3(v)] for t, v in look]},
        {"name": "Call", "length": 1.2,
         "scale": keys((0, base_scale), (0.3, grown), (0.9, grown), (1.2, base_scale)),
         "position": keys((0, base_pos), (0.3, lift), (0.9, lift), (1.2, base_pos))},
    ]


def animated(kind, clips):
    """An Animation, or an animator with a bool per clip resting in Idle."""
    if kind == "Animator":
        return {"type": "Animator", "clips": clips, "rest": "Idle"}
    return {"type": "Animation", "clips": clips}


# ---- the show models (in front of the fixed camera; +y up, facing -z) ----

def body_parts(look, c, key):
    dark, light = shade(c, 0.7), shade(c, 1.3)
    if look in ("creature", "animal"):
        long_neck = key in ("Brachiosaurus", "Diplodocus", "Mamenchisaurus", "Giraffe")
        head_at = (0.55, 0.75, 0) if long_neck else (0.6, 0.25, 0)
        parts = [mesh("Torso", "Sphere", c, scale=(1.1, 0.6, 0.55)),
                 mesh("Head", "Sphere", light, position=head_at, scale=(0.38, 0.32, 0.32)),
                 mesh("Tail", "Sphere", dark, position=(-0.7, 0.0, 0), scale=(0.6, 0.18, 0.18)),
                 mesh("FrontLeg", "Cube", dark, position=(0.3, -0.42, 0), scale=(0.16, 0.4, 0.16)),
                 mesh("BackLeg", "Cube", dark, position=(-0.3, -0.42, 0), scale=(0.18, 0.4, 0.18))]
        if long_neck:
            parts.append(mesh("Neck", "Cube", c, position=(0.45, 0.42, 0), scale=(0.16, 0.6, 0.16),
                              rotation=(0, 0, -20)))
        return parts
    if look == "insect":
        return [mesh("Thorax", "Sphere", c, scale=(0.9, 0.35, 0.35)),
                mesh("Head", "Sphere", dark, position=(0.55, 0.05, 0), scale=(0.3, 0.28, 0.28)),
                mesh("WingLeft", "Sphere", "#FFFFFFB0", position=(0, 0.3, 0.12),
                     scale=(0.6, 0.04, 0.35), rotation=(0, 0, 15)),
                mesh("WingRight", "Sphere", "#FFFFFFB0", position=(0, 0.3, -0.12),
                     scale=(0.6, 0.04, 0.35), rotation=(0, 0, 15))]
    return []


def show_model(code, look, c, key):
    """The parts of a show object, about one unit across."""
    dark, light = shade(c, 0.7), shade(c, 1.3)
    if look in ("creature", "animal", "insect"):
        return body_parts(look, c, key)
    if look == "building":
        return [mesh("Base", "Cube", dark, position=(0, -0.35, 0), scale=(1.0, 0.3, 0.6)),
                mesh("Tower", "Cube", c, position=(0, 0.15, 0), scale=(0.45, 0.75, 0.4)),
                mesh("Top", "Sphere", light, position=(0, 0.6, 0), scale=(0.3, 0.3, 0.3))]
    if look == "vehicle":
        return [mesh("Body", "Cube", c, scale=(1.2, 0.35, 0.5)),
                mesh("Cabin", "Cube", light, position=(0.1, 0.32, 0), scale=(0.6, 0.3, 0.45)),
                mesh("WheelFrontNear", "Sphere", "#263238", position=(0.4, -0.2, -0.26),
                     scale=(0.28, 0.28, 0.1)),
                mesh("WheelBackNear", "Sphere", "#263238", position=(-0.4, -0.2, -0.26),
                     scale=(0.28, 0.28, 0.1)),
                mesh("WheelFrontFar", "Sphere", "#263238", position=(0.4, -0.2, 0.26),
                     scale=(0.28, 0.28, 0.1)),
                mesh("WheelBackFar", "Sphere", "#263238", position=(-0.4, -0.2, 0.26),
                     scale=(0.28, 0.28, 0.1))]
    if look == "landform":
        if key in RIVERS:
            return [mesh("Bank", "Quad", "#6D8B4E", scale=(1.3, 0.9, 1)),
                    mesh("Upper", "Sphere", "#3A8DDE", position=(-0.35, 0.2, -0.01),
                         scale=(0.55, 0.12, 0.02), rotation=(0, 0, -20)),
                    mesh("Middle", "Sphere", "#3A8DDE", position=(0.0, 0.0, -0.01),
                         scale=(0.55, 0.12, 0.02), rotation=(0, 0, 25)),
                    mesh("Lower", "Sphere", "#3A8DDE", position=(0.35, -0.2, -0.01),
                         scale=(0.55, 0.12, 0.02), rotation=(0, 0, -20))]
        return [mesh("Peak", "Cube", "#7D6B5D", position=(0, -0.1, 0), scale=(0.75, 0.75, 0.6),
                     rotation=(0, 0, 45)),
                mesh("Snow", "Cube", "#FFFFFF", position=(0, 0.27, -0.05), scale=(0.25, 0.25, 0.5),
                     rotation=(0, 0, 45))]
    if look == "planet":
        size = PLANETS.get(key, (c, 1.0))[1]
        parts = [mesh("Planet", "Sphere", c, scale=(size, size, size))]
        if key == "Saturn":
            parts.append(mesh("Ring", "Sphere", "#D8C59AC0", scale=(2.1, 0.04, 2.1),
                              rotation=(20, 0, 10)))
        return parts
    if look == "stars":
        stars = [mesh("Sky", "Quad", "#101848", scale=(1.3, 1.0, 1))]
        for i, (x, y) in enumerate(STARS.get(key, [])):
            stars.append(mesh(f"Star{i + 1}", "Sphere", "#FFF3B0", position=(x * 1.2, y, -0.02),
                              scale=(0.07, 0.07, 0.07)))
        return stars
    if look == "flag":
        return [mesh("Frame", "Quad", "#FFFFFF", scale=(1.3, 0.9, 1)),
                mesh("Flag", "Quad", "#FFFFFF", position=(0, 0, -0.01), scale=(1.2, 0.8, 1),
                     extra={"texture": f"UI/SJ/{key}"})]
    if look == "season":
        return [mesh("Card", "Quad", c, scale=(1.2, 0.9, 1)),
                mesh("Sun", "Sphere", "#FFD54F", position=(0.3, 0.2, -0.05),
                     scale=(0.3, 0.3, 0.3))]
    if look == "region":
        water = key in OCEANS
        return [mesh("Card", "Quad", "#2C6FB0" if water else "#A5D6A7", scale=(1.3, 0.9, 1)),
                mesh("Shape", "Sphere", "#1E88E5" if water else c, position=(0, 0, -0.02),
                     scale=(0.8, 0.5, 0.02), rotation=(0, 0, 12))]
    # panorama
    return [mesh("Card", "Quad", "#81D4FA", scale=(1.3, 0.9, 1)),
            mesh("Ring", "Sphere", "#FFFFFFA0", position=(0, 0, -0.02), scale=(0.9, 0.9, 0.02))]


def show_object(code, topic, index, key):
    c = colour(index, code, key)
    look = topic["look"]
    # A controller that always turns the object to (0, 90, 0) gets a model turned back.
    full = topic["choose"] == "Full"
    model_components = []
    parts = show_model(code, look, c, key)
    if look in ("creature", "animal", "insect"):
        clips = creature_clips([0, 0, 0], [1, 1, 1], [0, 1, 0])
        model_components = [{"type": "Animation", "clips": clips},
                            {"type": "PlayAni", "IdleAniList": ["Idle", "Look"]}]
    body = group("Body", parts, components=model_components or None)
    model = group("Model", [body], scale=[MODEL_SCALE] * 3,
                  rotation=None if full else [0, -90, 0])
    node = {"name": f"{key}Obj"}
    if full:
        node["components"] = [{"type": "NormalVector", "OldAngle": topic.get("angle", [0, 0, 0])}]
    node["children"] = [model]
    return node


# ---- the topic objects on the globe (+z out of the globe) ----

def place_object(code, topic, index, key, lat, lon, links):
    c = colour(index, code, key)
    position, rotation = surface_pose(lat, lon, GLOBE_RADIUS)
    obj_type = topic.get("obj", f"{code}Obj")
    obj = {"type": obj_type}
    if obj_type == "VRObj":
        obj["url"] = links[key]
    components = [obj, {"type": "SphereCollider", "center": [0, 0, 0.35], "radius": 0.6}]
    children = []
    look = topic["look"]
    if code == "KL":
        # The creature's body is its first child, which the creature animation plays.
        base_pos, base_scale = [0, 0, 0.45], [0.8, 0.6, 0.9]
        kind = "Animator" if index % 2 else "Animation"
        body = mesh("Body", "Sphere", c, position=base_pos, scale=base_scale,
                    children=[mesh("Head", "Sphere", shade(c, 1.3), position=(0, 0.55, 0.45),
                                   scale=(0.5, 0.55, 0.45))])
        body["components"].append(animated(kind, creature_clips(base_pos, base_scale, [0, 0, 1])))
        children.append(body)
        components.append({"type": "KLAni", "IdleAniList": ["Idle", "Look"],
                           "CallAniList": ["Call"]})
    elif look == "flag":
        # The label first: it shows while the object faces the camera.
        children.append(mesh("Label", "Quad", "#FFFFFF", position=(0, 0, 0.9),
                             scale=(1.8, 1.2, 1), rotation=(0, 180, 0),
                             extra={"texture": f"UI/SJ/{key}"}))
        children.append(mesh("Marker", "Sphere", c, position=(0, 0, 0.2),
                             scale=(0.6, 0.6, 0.6)))
    else:
        marker_shape = "Cube" if look in ("building", "vehicle") else "Sphere"
        children.append(mesh("Marker", marker_shape, c, position=(0, 0, 0.35)))
        children.append(mesh("Halo", "Sphere", "#FFFFFF80", position=(0, 0, 0.02),
                             scale=(1.5, 1.5, 0.1)))
    return {"name": key,
            "transform": {"position": position, "rotation": rotation,
                          "scale": [OBJECT_SCALE] * 3},
            "components": components,
            "children": children}


# ---- files ----

def content_keys(code):
    table = json.loads((ASSETS / "File/Json" / f"{code}.json").read_text(encoding="utf-8"))
    keys_ = []
    for entry in table[f"{code}s"]:
        index = entry["index"]
        keys_.append(index if isinstance(index, str) else str(index))
    return keys_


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


def scene_file(code, topic, view):
    x, y, z = view_angles(*view)
    return dump({"shape": "Shapes/TopicScene",
                 "with": {"CODE": code, "CONTROL": topic["control"],
                          "BACKDROP": topic["backdrop"], "VIEWX": x, "VIEWY": y,
                          "VIEWZ": z}}) + "\n"


def plane_file(code, topic):
    plain = topic.get("plain", False)
    return dump({"shape": "Shapes/TopicPlane",
                 "with": {"CODE": code, "PANEL": f"{code}UIPanel",
                          "TITLE_ZH": topic["title"][0], "TITLE_EN": topic["title"][1],
                          "ACCENT": topic["accent"],
                          "NAMEBUTTONS": "Shapes/Topic/Empty" if plain
                          else "Shapes/Topic/NameButtons",
                          "SHOWBUTTONS": "Shapes/Topic/Empty" if plain
                          else "Shapes/Topic/ShowButtonsCry" if topic.get("cry")
                          else "Shapes/Topic/ShowButtons",
                          "STORY": "Shapes/Topic/PicturePage" if plain
                          else "Shapes/Topic/TextPage"}}) + "\n"


def plane_table(current):
    """The plane table with an entry for each topic plane, one entry a line, others kept."""
    entries = json.loads(current)["UIPlanes"] if current else []
    by_plane = {e["Plane"]: e for e in entries}
    for code in TOPICS:
        by_plane.setdefault(code, {"Plane": code, "Path": f"UI/Topics/{code}"})
        by_plane[code]["Path"] = f"UI/Topics/{code}"
    order = [e["Plane"] for e in entries] + [c for c in TOPICS if c not in
                                               [e["Plane"] for e in entries]]
    lines = ",\n".join("    " + json.dumps(by_plane[p], ensure_ascii=False) for p in order)
    return '{\n  "UIPlanes": [\n' + lines + "\n  ]\n}\n"


def outputs():
    places_data = json.loads(PLACES.read_text(encoding="utf-8"))
    files = {}
    problems = []
    for code, topic in TOPICS.items():
        data = places_data[code]
        places = data["places"]
        links = data.get("links", {})
        keys_ = content_keys(code)
        missing = [k for k in keys_ if k not in places]
        unused = [k for k in places if k not in keys_]
        if topic.get("obj") == "VRObj":
            missing += [f"{k} (link)" for k in keys_ if k not in links]
            bad = [k for k, url in links.items() if not url.startswith("https://")]
            if bad:
                problems.append(f"{code}: links must be https: {', '.join(bad)}")
        if missing or unused:
            problems.append(f"{code}: keys without a place: {missing}; places without a key: "
                            f"{unused} ({PLACES.name})")
            continue
        files[f"Scenes/{code}.json"] = scene_file(code, topic, data["view"])
        files[f"UI/Topics/{code}.json"] = plane_file(code, topic)
        files[f"Shapes/Topics/{code}Places.json"] = template(
            f"The {code} objects on the topic globe, one per content key. Written by "
            "tools/scenes/make-topic-scenes.py from the content table and topic-places.json.",
            [place_object(code, topic, i, k, *places[k], links) for i, k in enumerate(keys_)])
        files[f"Shapes/Topics/{code}Shows.json"] = template(
            f"The {code} show objects, one per content key. Written by "
            "tools/scenes/make-topic-scenes.py from the content table.",
            [show_object(code, topic, i, k) for i, k in enumerate(keys_)])
    planes = ASSETS / "File/Json/UIPlanes.json"
    files["File/Json/UIPlanes.json"] = plane_table(
        planes.read_text(encoding="utf-8") if planes.exists() else "")
    return files, problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="report out-of-date files instead of writing them")
    args = parser.parse_args()
    files, problems = outputs()
    for p in problems:
        print(p, file=sys.stderr)
    stale = [path for path, text in files.items()
             if not (ASSETS / path).exists()
             or (ASSETS / path).read_text(encoding="utf-8") != text]
    if args.check:
        for path in stale:
            print(f"out of date: assets/{path} (run tools/scenes/make-topic-scenes.py)",
                  file=sys.stderr)
        return 1 if stale or problems else 0
    for path in stale:
        target = ASSETS / path
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(files[path], encoding="utf-8")
        print(f"wrote assets/{path}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
