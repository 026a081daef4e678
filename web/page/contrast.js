// The screen's colours are those of the PC's text mode. The high-contrast choice lightens, or
// on a light background darkens, only the colours that read poorly against their background,
// so that every text reads at least at `readable` contrast and the rest look as they did.
import { palette } from './palette.js';
import { recall, remember } from './storage.js';

const readable = 4.5;
const remembered = 'kurvimestari.contrast';

const channels = (hex) => [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));

// The colour's relative luminance, as contrast ratios are reckoned for the web.
function luminance(rgb) {
    const [r, g, b] = rgb.map((value) => {
        const share = value / 255;
        return share <= 0.03928 ? share / 12.92 : ((share + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

export function contrastRatio(first, second) {
    const [light, dark] = [luminance(first), luminance(second)].sort((a, b) => b - a);
    return (light + 0.05) / (dark + 0.05);
}

const hex = (rgb) => '#' + rgb.map((value) => value.toString(16).padStart(2, '0').toUpperCase()).join('');

// `foreground` on `background` as the high-contrast choice shows it: moved towards white or
// black, whichever the background leaves more room for, no further than it needs. A text in
// its own background's colour is meant to be unseen and stays so.
function readableColour(foreground, background) {
    const fore = channels(foreground);
    const back = channels(background);
    if (foreground === background || contrastRatio(fore, back) >= readable)
        return foreground;
    const towards = contrastRatio([255, 255, 255], back) >= contrastRatio([0, 0, 0], back) ? 255 : 0;
    const mixed = (share) => fore.map((value) => Math.round(value + (towards - value) * share));
    for (let step = 1; step <= 32; ++step) {
        if (contrastRatio(mixed(step / 32), back) >= readable)
            return hex(mixed(step / 32));
    }
    return hex(mixed(1));
}

// The colours of the screen by the game's numbers, [foreground][background].
const plainColours = palette.map((foreground) => palette.map(() => foreground));
const readableColours = palette.map((foreground) => palette.map((background) => readableColour(foreground, background)));

// The choice's button toggles it, and it is kept for the next visit like the language.
// `colours` is called with the table to show the screen in; `done` after a press of the button.
export function createContrast({ root, contrast }, colours, done) {
    function choose(high) {
        root.classList.toggle('contrast', high);
        contrast.setAttribute('aria-pressed', String(high));
        colours(high ? readableColours : plainColours);
    }
    choose(recall(remembered) === 'high');
    contrast.addEventListener('click', () => {
        const high = contrast.getAttribute('aria-pressed') !== 'true';
        choose(high);
        remember(remembered, high ? 'high' : 'plain');
        done();
    });
    return plainColours;
}
