// The game's translations of the language played, other than Finnish, from the site's file of
// that language (catalogue-en.txt), which the game reads before it draws anything. Its fetch
// starts as the page's script runs, so that it shares the link with game.wasm rather than
// waiting for it; a Finnish game fetches nothing.
import { language } from './texts.js';

let bytes = null;

// Resolves once the file is in, or could not be had (null).
export const catalogueReady = language === 'fi'
    ? Promise.resolve()
    : fetch(`catalogue-${language}.txt`)
        .then((response) => (response.ok ? response.arrayBuffer() : null))
        .then((buffer) => {
            bytes = buffer ? new Uint8Array(buffer) : null;
        }, () => {
            bytes = null;
        });

// The file's bytes for the game, or null.
export const catalogue = () => bytes;
