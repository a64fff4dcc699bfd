#!/usr/bin/env node
// Writes the card drawings taken from openly licensed icon sets (npm @iconify-json/<set>) into
// tools/art/drawings/<name>.svg, and tools/art/drawings/SOURCES.md: where every drawing there
// comes from and under which licence. The list is tools/art/drawings.json, one member a
// drawing:
//   {"set": "<set>", "icon": "<icon>"}            an icon of a set (a one-colour set's
//                                                 "colour" member paints it, default slate)
//   {"made": "<who or what made it>", "licence": "<licence>"}   a drawing made for this project
// The sets are installed at their pinned versions (tools/npm-packages.js) into
// tools/art/node_modules on first use (git ignores it); the drawings are committed, so building
// the cards needs no npm.
//
//   tools/art/take-drawings.js           write the taken drawings and SOURCES.md
//   tools/art/take-drawings.js --check   exit 1 when SOURCES.md or the list is out of date, or
//                                        a table draws a drawing the list does not have
"use strict";
const fs = require("fs");
const path = require("path");
const { contentTopics } = require("../content/topic-tables");
const { pinnedNames, pinnedVersion, installedPinned, installPinned } = require("../npm-packages");

const here = __dirname;
const folder = path.join(here, "drawings");
const listFile = path.join(here, "drawings.json");
const sourcesFile = path.join(folder, "SOURCES.md");
const DEFAULT_COLOUR = "#334155";
const SET_SCOPE = "@iconify-json/";
const KNOWN_SETS = pinnedNames().filter((n) => n.startsWith(SET_SCOPE)).map((n) => n.slice(SET_SCOPE.length));

function setVersion(name) {
  return pinnedVersion(SET_SCOPE + name);
}

function unknownSet(name) {
  return KNOWN_SETS.includes(name) ? null : `unknown icon set ${name} (known: ${KNOWN_SETS})`;
}

// The named sets, installed where missing, by name.
function iconSets(names) {
  for (const name of names) if (unknownSet(name)) throw new Error(unknownSet(name));
  const dirs = installPinned(here, names.map((name) => SET_SCOPE + name));
  return Object.fromEntries(names.map((name) => {
    const dir = dirs[SET_SCOPE + name];
    const set = JSON.parse(fs.readFileSync(path.join(dir, "icons.json"), "utf8"));
    set.info = JSON.parse(fs.readFileSync(path.join(dir, "info.json"), "utf8"));
    return [name, set];
  }));
}

function svgOf(set, iconName, colour) {
  let icon = set.icons[iconName];
  if (!icon && set.aliases && set.aliases[iconName]) {
    const alias = set.aliases[iconName];
    if (Object.keys(alias).some((k) => k !== "parent"))
      throw new Error(`${set.prefix}:${iconName} is a transformed alias`);
    icon = set.icons[alias.parent];
  }
  if (!icon) throw new Error(`${set.prefix} has no icon ${iconName}`);
  const left = icon.left ?? set.left ?? 0, top = icon.top ?? set.top ?? 0;
  const w = icon.width ?? set.width ?? 16, h = icon.height ?? set.height ?? 16;
  const body = icon.body.replace(/currentColor/g, colour);
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" ` +
         `viewBox="${left} ${top} ${w} ${h}">${body}</svg>\n`;
}

function sources(list, sets) {
  const rows = Object.keys(list).sort().map((name) => {
    const d = list[name];
    if (d.set) {
      const info = sets[d.set].info;
      return `| ${name}.svg | ${info.name}, icon \`${d.icon}\` (npm @iconify-json/${d.set} ` +
             `${setVersion(d.set)}), by ${info.author.name} | ${info.license.title} |`;
    }
    return `| ${name}.svg | ${d.made} | ${d.licence} |`;
  });
  return "# Card drawings\n\n" +
         "Every drawing in this folder, where it comes from and its licence. Written by\n" +
         "`tools/art/take-drawings.js` from `tools/art/drawings.json`; the cards credit the icon\n" +
         "sets in the app's user agreement (data sources).\n\n" +
         "| File | Source | Licence |\n|---|---|---|\n" + rows.join("\n") + "\n";
}

function setInfo(name) {
  // --check reads only what SOURCES.md needs, and works without the sets installed; a set at
  // another version than the pinned one counts as not installed.
  const dir = installedPinned(here, SET_SCOPE + name);
  return dir ? JSON.parse(fs.readFileSync(path.join(dir, "info.json"), "utf8")) : null;
}

// Every "draw" member of the content tables (all that make-art draws cards for), as
// [CODE/key, name].
function drawingsNamed() {
  const named = [];
  for (const { code, entries } of contentTopics())
    for (const { key, object } of entries) if (object.draw) named.push([`${code}/${key}`, object.draw]);
  return named;
}

function main() {
  const check = process.argv.includes("--check");
  const list = JSON.parse(fs.readFileSync(listFile, "utf8"));
  const problems = [];
  const onDisk = fs.readdirSync(folder).filter((f) => f.endsWith(".svg")).map((f) => f.slice(0, -4));
  for (const f of onDisk) if (!list[f]) problems.push(`drawings/${f}.svg is not in drawings.json`);
  for (const name of Object.keys(list)) {
    const d = list[name];
    if (!d.set && !(d.made && d.licence)) problems.push(`${name}: needs "set" and "icon", or "made" and "licence"`);
    if (!d.set && !onDisk.includes(name)) problems.push(`${name}: drawings/${name}.svg is missing`);
  }
  for (const [where, name] of drawingsNamed())
    if (!list[name]) problems.push(`${where}: draws "${name}", which is not in drawings.json`);
  const setNames = [...new Set(Object.values(list).filter((d) => d.set).map((d) => d.set))];
  let sets = {};
  if (check) {
    for (const name of setNames) {
      if (unknownSet(name)) {
        problems.push(unknownSet(name));
        continue;
      }
      const info = setInfo(name);
      if (!info) {
        const text = fs.existsSync(sourcesFile) ? fs.readFileSync(sourcesFile, "utf8") : "";
        if (!text.includes(`${SET_SCOPE}${name} `)) problems.push(`SOURCES.md does not name ${name}`);
        continue;
      }
      sets[name] = { info };
    }
  } else {
    sets = iconSets(setNames);
  }
  if (!check) {
    for (const [name, d] of Object.entries(list))
      if (d.set) fs.writeFileSync(path.join(folder, `${name}.svg`), svgOf(sets[d.set], d.icon, d.colour ?? DEFAULT_COLOUR));
  }
  const allKnown = Object.values(list).every((d) => !d.set || sets[d.set]);
  if (allKnown) {
    const want = sources(list, sets);
    if (!check) fs.writeFileSync(sourcesFile, want);
    else if (!fs.existsSync(sourcesFile) || fs.readFileSync(sourcesFile, "utf8") !== want)
      problems.push("drawings/SOURCES.md is out of date: run tools/art/take-drawings.js");
  }
  for (const p of problems) console.error(`take-drawings: ${p}`);
  if (problems.length) process.exit(1);
  console.log(`take-drawings: ${Object.keys(list).length} drawings${check ? " checked" : " written"}`);
}

try {
  main();
} catch (e) {
  console.error(`take-drawings: ${e.message}`);
  process.exit(1);
}
