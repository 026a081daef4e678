// Writes the site's index.html from the page's template with its stylesheet and scripts in it,
// so that a slow link brings them with the page, while the request for game.wasm (preloaded
// from the page's first bytes) waits its round trip. The page's Content-Security-Policy allows
// exactly these inline elements, by their hashes: the template's @SCRIPTS@ and @STYLES@ are
// the hashes of its scripts and of its styles.
//
//   node InlinePage.mjs TEMPLATE OUTPUT NAME=FILE...
//
// Each NAME is a file the template refers to, as <script src="NAME"></script> or
// <link rel="stylesheet" href="NAME">, and FILE is what takes its place. Run under the Node.js
// that Emscripten runs on, with nothing but its own modules.
import { createHash } from 'node:crypto';
import { readFileSync, renameSync, writeFileSync } from 'node:fs';

function fail(message) {
    console.error(`InlinePage.mjs: ${message}`);
    process.exit(1);
}

const [templateFile, outputFile, ...pairs] = process.argv.slice(2);
if (templateFile === undefined || outputFile === undefined || pairs.length === 0)
    fail('usage: node InlinePage.mjs TEMPLATE OUTPUT NAME=FILE...');

const sources = new Map();
for (const pair of pairs) {
    const equals = pair.indexOf('=');
    if (equals <= 0)
        fail(`"${pair}" is not NAME=FILE`);
    sources.set(pair.slice(0, equals), pair.slice(equals + 1));
}

// The text as the browser's parser reads it and hashes it: its lines end as the parser ends
// them, and nothing in it may end the element early or change how the parser reads on.
function inlineText(name, closing) {
    const text = readFileSync(sources.get(name), 'utf8').replace(/\r\n?/g, '\n');
    for (const [sequence, effect] of [[closing, 'ends the element'], ['<!--', 'changes where the element ends'],
        ['\0', 'is read as another character']]) {
        if (text.toLowerCase().includes(sequence))
            fail(`${name} holds ${JSON.stringify(sequence)}, which ${effect} when inline in the page`);
    }
    return text;
}

const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const used = new Set();
const hashes = { script: [], style: [] };

// A function as replacement, so that a "$" in the inlined text stays as it is.
function inline(page, pattern, kind) {
    return page.replace(pattern, (element, name) => {
        if (!sources.has(name))
            fail(`the template refers to ${name}, which is not given to inline`);
        if (used.has(name))
            fail(`the template refers to ${name} twice`);
        used.add(name);
        const text = inlineText(name, `</${kind}`);
        hashes[kind].push(hash(text));
        return `<${kind}>${text}</${kind}>`;
    });
}

let page = readFileSync(templateFile, 'utf8');
page = inline(page, /<script src="([^"]+)"><\/script>/g, 'script');
page = inline(page, /<link rel="stylesheet" href="([^"]+)">/g, 'style');
for (const name of sources.keys()) {
    if (!used.has(name))
        fail(`the template does not refer to ${name}`);
}
for (const [placeholder, kind] of [['@SCRIPTS@', 'script'], ['@STYLES@', 'style']]) {
    if (!page.includes(placeholder))
        fail(`the template's policy lacks ${placeholder}`);
    page = page.replaceAll(placeholder, () => hashes[kind].join(' '));
}

// Written whole or not at all, so that a failed build leaves no half page behind.
writeFileSync(outputFile + '.part', page);
renameSync(outputFile + '.part', outputFile);
