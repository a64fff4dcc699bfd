#!/usr/bin/env node
// Reads a JSON array of texts on stdin and writes, for each, the toned pinyin of its Chinese
// characters as npm pinyin-pro reads them in context (word-aware, with the tone changes of
// 一 and 不): [[char, syllable], ...], tone as a digit, 5 for the light tone, v for ü.
"use strict";
const { pinyin } = require("pinyin-pro");

const texts = JSON.parse(require("fs").readFileSync(0, "utf8"));
const out = texts.map((text) =>
  pinyin(text, { type: "all", toneType: "num", toneSandhi: { yi: true, bu: true } })
    .filter((c) => c.isZh)
    .map((c) => [c.origin, c.pinyin.replace("ü", "v").replace(/0$/, "5")]));
process.stdout.write(JSON.stringify(out));
