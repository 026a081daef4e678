// The build step that puts the page's style and scripts into index.html (web/InlinePage.mjs):
// what it writes is what the page's policy allows, and text that would end its element early
// or change how the browser reads on stops the build with a word on which file holds it.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

const script = path.resolve('../../web/InlinePage.mjs');
const template = `<meta http-equiv="Content-Security-Policy" content="script-src @SCRIPTS@; style-src @STYLES@">
<link rel="stylesheet" href="page.css">
<script src="page.js"></script>
<script src="game.js"></script>
`;

// Runs the step in a folder of its own on `files` (name to text), the template's three
// included unless given as null; returns its exit status, its message and the page it wrote, if any.
function inlinePage(files) {
    const folder = mkdtempSync(path.join(tmpdir(), 'kurvimestari-inline-'));
    try {
        const all = { 'index.html': template, 'page.css': 'p{}', 'page.js': 'a()', 'game.js': 'b()', ...files };
        const given = [];
        for (const [name, text] of Object.entries(all).filter(([, text]) => text !== null)) {
            writeFileSync(path.join(folder, name), text);
            if (name !== 'index.html')
                given.push(`${name}=${path.join(folder, name)}`);
        }
        const output = path.join(folder, 'site.html');
        const run = spawnSync(process.execPath, [script, path.join(folder, 'index.html'), output, ...given],
            { encoding: 'utf8' });
        return { status: run.status, message: run.stderr, page: existsSync(output) ? readFileSync(output, 'utf8') : null };
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
}

const sha256 = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;

test('each style and script goes inline, allowed by its hash and kept as it is', () => {
    const js = 'const s = "$& $1 $\'";\r\nf(s);\n';
    const { status, message, page } = inlinePage({ 'page.js': js, 'page.css': 'p::after{content:"ä"}' });
    assert.equal(status, 0, message);
    // The parser ends lines with \n alone, and the browser hashes what it has read.
    const read = js.replace('\r\n', '\n');
    assert.equal(page, `<meta http-equiv="Content-Security-Policy" content="script-src ${sha256(read)} ${sha256('b()')}; style-src ${sha256('p::after{content:"ä"}')}">
<style>p::after{content:"ä"}</style>
<script>${read}</script>
<script>b()</script>
`);
});

test('text that would end its element early, or a file not matched with the template, stops the build', () => {
    const cases = [
        [{ 'game.js': 'x="</SCRIPT>"' }, 'game.js holds "</script", which ends the element'],
        [{ 'page.js': 'x="<!--"' }, 'page.js holds "<!--", which changes where the element ends'],
        [{ 'page.css': 'p{content:"</style>"}' }, 'page.css holds "</style", which ends the element'],
        [{ 'page.js': 'x="\0"' }, 'page.js holds "\\u0000"'],
        [{ 'game.js': null }, 'the template refers to game.js, which is not given'],
        [{ 'extra.js': 'c()' }, 'the template does not refer to extra.js'],
        [{ 'index.html': template.replace('@STYLES@', '') }, "the template's policy lacks @STYLES@"],
    ];
    for (const [files, wanted] of cases) {
        const { status, message, page } = inlinePage(files);
        assert.equal(status, 1, wanted);
        assert.ok(message.includes(wanted), `${wanted}: ${message}`);
        assert.equal(page, null, wanted);
    }
});
