#!/usr/bin/env node
// @ts-check
// Writes the planner's page as ONE self-contained HTML file: style.css in <style>, the page's
// scripts inlined in the order index.html loads them, worker.js and the module's JavaScript as
// text blocks the page makes its worker of, the module's WebAssembly gzipped in base64 (the
// worker inflates it while it compiles), and the report's font as base64. The file works from
// file://, from any static server and offline. The media module (its worker's script, its
// WebAssembly gzipped in base64 and its JavaScript) comes last, as text blocks that the page
// reads at its first measurement only.
//
// Usage: node web/page/assemble.mjs --module build/web/ostrel-module.js
//                                   [--wasm build/web/ostrel-module.wasm]
//                                   [--media-module build/web/ostrel-media.js]
//                                   [--media-wasm build/web/ostrel-media.wasm]
//                                   [--font cut-DejaVuSans.ttf] [--font-name "DejaVu Sans"]
//                                   --out build/web/ostrel-planner.html
// Node 18 or newer; only node's own modules.
import { readFile, writeFile, rename, mkdir } from "node:fs/promises";
import { gzipSync } from "node:zlib";
import { createHash } from "node:crypto";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { argv, exit, stderr, stdout } from "node:process";

const here = dirname(fileURLToPath(import.meta.url));

function usage(message) {
  if (message) stderr.write(`assemble.mjs: ${message}\n`);
  stderr.write(
    "usage: node assemble.mjs --module ostrel-module.js [--wasm ostrel-module.wasm]\n" +
      "                         [--media-module ostrel-media.js] [--media-wasm ostrel-media.wasm]\n" +
      "                         [--font font.ttf] [--font-name NAME] --out page.html\n",
  );
  exit(2);
}

function parseArguments(args) {
  const options = { module: "", wasm: "", mediaModule: "", mediaWasm: "", font: "", fontName: "DejaVu Sans", out: "" };
  for (let i = 0; i < args.length; ++i) {
    const arg = args[i];
    const [flag, inline] = arg.includes("=") ? [arg.slice(0, arg.indexOf("=")), arg.slice(arg.indexOf("=") + 1)] : [arg, null];
    const value = () => {
      if (inline !== null) return inline;
      if (i + 1 >= args.length) usage(`${flag} needs a value`);
      return args[++i];
    };
    switch (flag) {
      case "--module":
        options.module = value();
        break;
      case "--wasm":
        options.wasm = value();
        break;
      case "--media-module":
        options.mediaModule = value();
        break;
      case "--media-wasm":
        options.mediaWasm = value();
        break;
      case "--font":
        options.font = value();
        break;
      case "--font-name":
        options.fontName = value();
        break;
      case "--out":
        options.out = value();
        break;
      case "-h":
      case "--help":
        usage("");
        break;
      default:
        usage(`unknown argument ${arg}`);
    }
  }
  if (!options.module) usage("--module is required");
  if (!options.out) usage("--out is required");
  if (!options.wasm) options.wasm = options.module.replace(/\.js$/, "") + ".wasm";
  if (options.mediaModule && !options.mediaWasm) options.mediaWasm = options.mediaModule.replace(/\.js$/, "") + ".wasm";
  return options;
}

// Starts the worker, made of the module's JavaScript and worker.js after it (so that the worker
// evaluates no text: the policy allows no eval), before the rest of the page is read; the
// messages it sends before the page listens are kept for it (planner_client.js takes both).
// give(id, key) then posts a block's text to it as soon as the parser has read the block, and
// drops the block: the WebAssembly, which the browser compiles in the background while the
// worker runs the module's JavaScript.
const EARLY_START = `(function () {
  "use strict";
  try {
    var parts = ["ostrel-module", "ostrel-worker"].map(function (id) {
      var block = document.getElementById(id);
      var text = block.textContent;
      block.remove();
      return text;
    });
    var url = URL.createObjectURL(new Blob([parts[0], "\\n", parts[1]], { type: "text/javascript" }));
    var started = { worker: new Worker(url, { name: "ostrel-planner" }), url: url, messages: [],
                    errors: [] };
    started.worker.onmessage = function (event) { started.messages.push(event); };
    started.worker.onerror = function (event) { started.errors.push(event); };
    started.give = function (id, key) {
      var block = document.getElementById(id);
      var message = {};
      message[key] = block.textContent;
      started.worker.postMessage(message);
      block.remove();
    };
    window.ostrelStartedWorker = started;
  } catch (error) {
    window.ostrelStartedWorker = null;
  }
})();
`;

/**
 * A module's WebAssembly, checked, as gzipped base64.
 * @param {string} file
 */
async function wasmText(file) {
  const wasm = await readFile(resolve(file));
  if (wasm.subarray(0, 4).toString("latin1") !== "\0asm") throw new Error(`${file} is not WebAssembly`);
  return gzipSync(wasm, { level: 9 }).toString("base64");
}

/**
 * The media module's blocks, which measure_client.js reads at the first measurement: the
 * worker's script, the WebAssembly and the module's JavaScript.
 * @param {{mediaModule: string, mediaWasm: string}} options
 * @returns {Promise<{blocks: string, workerText: string}>}
 */
async function mediaBlocks(options) {
  if (!options.mediaModule) return { blocks: "", workerText: "" };
  const workerText = await readFile(join(here, "media_worker.js"), "utf8");
  const moduleText = await readFile(resolve(options.mediaModule), "utf8");
  if (!/OstrelMediaModule/.test(moduleText)) throw new Error(`${options.mediaModule} does not define OstrelMediaModule`);
  const blocks =
    `<script type="text/plain" id="ostrel-media-worker">\n${scriptText(workerText)}</script>\n` +
    `<script type="text/plain" id="ostrel-media-wasm">${await wasmText(options.mediaWasm)}</script>\n` +
    `<script type="text/plain" id="ostrel-media-module">\n${scriptText(moduleText)}\n</script>\n`;
  return { blocks, workerText };
}

// The page runs only the scripts whose hashes its policy lists: each one the assembler writes.
const scriptHashes = [];
/** @param {string} text the script element's whole text */
function runScript(text) {
  scriptHashes.push(`'sha256-${createHash("sha256").update(text, "utf8").digest("base64")}'`);
  return `<script>${text}</script>\n`;
}

/** @param {string} id @param {string} key */
const give = (id, key) => runScript(`window.ostrelStartedWorker && window.ostrelStartedWorker.give("${id}", "${key}");`);

// The page's policy with the hashes of its scripts and style sheet in place of what index.html
// allows when it is served from its sources ('self'): WebAssembly may compile, nothing else
// runs that the page does not carry.
function policyOf(html, styleHashes) {
  const pattern = /(<meta http-equiv="Content-Security-Policy" content=")([^"]*)(")/;
  const found = html.match(pattern);
  if (!found) throw new Error("index.html has no Content-Security-Policy");
  const directives = found[2].split(";").map((directive) => directive.trim()).filter(Boolean);
  const replaced = directives.map((directive) => {
    const name = directive.split(/\s+/)[0];
    if (name === "script-src") return ["script-src", "'wasm-unsafe-eval'", ...scriptHashes].join(" ");
    if (name === "style-src") return ["style-src", ...styleHashes].join(" ");
    return directive;
  });
  const policy = replaced.join("; ");
  if (/'unsafe-(?:eval|inline)'/.test(policy)) throw new Error(`the page's policy allows too much: ${policy}`);
  return html.replace(pattern, (_, before, _policy, after) => before + policy + after);
}

// Blink keeps a document that is all ASCII in one byte a character, which it decodes about
// twice as fast: every other character is written as an escape of the language it stands in.
const escapeIn = {
  // A character beyond the first plane is two UTF-16 units, each escaped.
  script: (ch) => Array.from({ length: ch.length }, (_, i) => "\\u" + ch.charCodeAt(i).toString(16).padStart(4, "0")).join(""),
  style: (ch) => "\\" + /** @type {number} */ (ch.codePointAt(0)).toString(16) + " ",
  html: (ch) => "&#x" + /** @type {number} */ (ch.codePointAt(0)).toString(16) + ";",
};
/** @param {string} text @param {(ch: string) => string} escape */
const asAscii = (text, escape) => text.replace(/[^\0-\x7f]/gu, escape);

// Script text inside <script>: the HTML parser ends the element at "</script" and changes
// state at "<!--"; both are written so that JavaScript reads the same text.
function scriptText(text) {
  return asAscii(text.replace(/<\/(script)/gi, "<\\/$1").replace(/<!--/g, "\\x3C!--"), escapeIn.script);
}

function styleText(text) {
  return asAscii(text.replace(/<\/(style)/gi, "<\\/$1"), escapeIn.style);
}

function attribute(text) {
  return asAscii(text.replace(/&/g, "&amp;").replace(/"/g, "&quot;").replace(/</g, "&lt;"), escapeIn.html);
}

async function main() {
  const options = parseArguments(argv.slice(2));
  let html = asAscii(await readFile(join(here, "index.html"), "utf8"), escapeIn.html);

  // The style sheet.
  const linkPattern = /<link\s+rel="stylesheet"\s+href="([^"]+)"\s*\/?>/g;
  const links = [...html.matchAll(linkPattern)];
  const styleHashes = [];
  for (const link of links) {
    const css = `\n${styleText(await readFile(join(here, link[1]), "utf8"))}`;
    styleHashes.push(`'sha256-${createHash("sha256").update(css, "utf8").digest("base64")}'`);
    html = html.replace(link[0], () => `<style>${css}</style>`);
  }

  // The page's scripts, one block in their order.
  const scriptPattern = /<script\s+src="([^"]+)"><\/script>\s*/g;
  const scripts = [...html.matchAll(scriptPattern)];
  if (scripts.length === 0) throw new Error("index.html loads no scripts");
  const parts = [];
  for (const script of scripts) {
    const text = await readFile(join(here, script[1]), "utf8");
    parts.push(`// ---- ${script[1]} ----\n${text.trimEnd()}\n`);
  }
  const workerText = await readFile(join(here, "worker.js"), "utf8");
  const moduleText = await readFile(resolve(options.module), "utf8");
  if (!/OstrelModule/.test(moduleText)) throw new Error(`${options.module} does not define OstrelModule`);
  const wasm = await wasmText(options.wasm);
  const media = await mediaBlocks(options);

  let fontBlock = "";
  if (options.font) {
    const font = await readFile(resolve(options.font));
    fontBlock =
      `<script type="text/plain" id="ostrel-font" data-name="${attribute(options.fontName)}">` +
      font.toString("base64").replace(/.{1,120}/g, "$&\n") +
      "</script>\n";
  }

  // The worker, the WebAssembly and the module's JavaScript go first, right after the page's
  // security policy, so that the module starts while the browser reads and draws the page.
  const early =
    `<script type="text/plain" id="ostrel-module">\n${scriptText(moduleText)}\n</script>\n` +
    `<script type="text/plain" id="ostrel-worker">\n${scriptText(workerText)}</script>\n` +
    runScript(`\n${scriptText(EARLY_START)}`) +
    `<script type="text/plain" id="ostrel-wasm">${wasm}</script>\n` +
    give("ostrel-wasm", "wasm");
  // The font is read at the first Print only, the media module at the first measurement: after
  // the scripts, so that they start sooner.
  const inlined = runScript(`\n${scriptText(parts.join("\n"))}`) + fontBlock + media.blocks;

  // Nothing may come from elsewhere (the page's own tags; the scripts are checked apart).
  const outside = html.replace(scriptPattern, "").match(/\b(?:src|href)\s*=\s*"(?!#|data:|blob:)[^"]*"/i);
  if (outside) throw new Error(`the page still refers to ${outside[0]}`);
  for (const [name, text] of [["the page's scripts", parts.join("\n")], ["worker.js", workerText],
                              ["media_worker.js", media.workerText]]) {
    const url = text.match(/\bhttps?:\/\/[^\s"'`)]+/);
    if (url) throw new Error(`${name} refer to ${url[0]}`);
  }

  // Everything goes where the first script was; the other tags go.
  let first = true;
  html = html.replace(scriptPattern, () => {
    if (!first) return "";
    first = false;
    return inlined;
  });
  if (!html.includes("<title>")) throw new Error("index.html has no <title>");
  html = html.replace("<title>", () => early + "<title>");
  html = html.replace(
    /<!-- The assembler puts[^>]*-->\n?/,
    "<!-- Assembled by web/page/assemble.mjs: the page, its workers, the modules and the font in one file. -->\n",
  );

  html = policyOf(html, styleHashes);

  const wide = html.match(/[^\0-\x7f]/u);
  if (wide) throw new Error(`the page still holds a character outside ASCII (${wide[0]})`);

  const out = resolve(options.out);
  await mkdir(dirname(out), { recursive: true });
  const temporary = `${out}.tmp-${process.pid}`;
  await writeFile(temporary, html, "utf8");
  await rename(temporary, out);
  stdout.write(`${options.out}: ${(Buffer.byteLength(html) / 1024).toFixed(0)} KiB\n`);
}

main().catch((error) => {
  stderr.write(`assemble.mjs: ${error && error.message ? error.message : error}\n`);
  exit(1);
});
