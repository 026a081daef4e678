// The game's pictures over the screen, each with its text for those who cannot see it.

import { otherCode } from './keys.js';
import { texts } from './texts.js';

// The pictures fetched or being fetched, by file name: each is fetched once, when the game
// asks for it, or before: the first as the game starts, each next while one shows.
const fetched = new Map();

// The picture that follows each, by its name in Finnish; a picture of another language is
// named as the Finnish one with a suffix (leima-en), and so is the one that follows it.
const following = { leima: 'rutiini', rutiini: 'kansi', kansi: 'credits' };

// Starts fetching a picture file of the site; resolves to its bytes, or null.
export function fetchPicture(file) {
    if (!fetched.has(file)) {
        fetched.set(file, fetch('pictures/' + file)
            .then((response) => (response.ok ? response.arrayBuffer() : null))
            .then((buffer) => (buffer ? new Uint8Array(buffer) : null), () => null)
            .then((bytes) => {
                // One that could not be had is asked for again the next time.
                if (!bytes)
                    fetched.delete(file);
                return bytes;
            }));
    }
    return fetched.get(file);
}

// `shown` is called when the first picture is on show: the game then has all it needs.
export function createPictures({ frame, picture }, keys, reader, shown) {
    // A tap on a picture is a touch screen's "any key". The key field lies over the picture,
    // so the tap is taken on the way up from it.
    frame.addEventListener('click', () => {
        if (!picture.hidden)
            keys.push(otherCode);
    });

    // Shows a picture over the screen for `milliseconds`, or until a key, which it takes.
    async function showPicture(pixels, width, height, milliseconds, name) {
        reader.announce();
        const [, finnish, suffix] = name.match(/^(.*?)(-[a-z]+)?$/);
        const text = texts.pictures[finnish] ?? texts.picture + '.';
        picture.setAttribute('aria-label', text);
        reader.say([texts.picture + ': ' + text]);
        picture.width = width;
        picture.height = height;
        picture.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
        // Counts the pictures shown, so that one can be told from the next.
        picture.dataset.count = Number(picture.dataset.count ?? 0) + 1;
        picture.hidden = false;
        shown();
        // The next is on its way while this one shows, so that it follows without a gap.
        if (following[finnish])
            fetchPicture(following[finnish] + (suffix ?? '') + '.pcx');
        if (await keys.waitForKey(milliseconds))
            keys.takeKey();
        // It stays until the game next waits, so that the next picture, decoded in the
        // meantime, takes its place without the screen between them.
        return 1;
    }

    return { showPicture, fetchPicture, hide: () => { picture.hidden = true; } };
}
