// Fits the screen to the window: on-screen keys take their room first, a band at the bottom or
// in landscape a column at each side, which gets all the width that the screen leaves; the
// status line takes its room below the screen.
import { cellSize, columns, rows } from './screen.js';

const narrowestSide = 104;
// As the page's style has it: too narrow for six keys of a thumb's width.
const zoomedIn = window.matchMedia('(max-width: 305px)');

// The fewest device pixels between two places where the screen can start with every cell edge
// on a device pixel. The scaled screen is put together on whole CSS pixels, so it starts where
// a whole CSS pixel and a whole device pixel meet: at 1.25 every fifth device pixel, at 1.5
// every third, at 2 every second. Elsewhere its edges blur into seams between the cells.
function placeStep(ratio) {
    for (let step = 1; step <= 64; ++step) {
        const cssPixels = step / ratio;
        if (Math.abs(cssPixels - Math.round(cssPixels)) < 1e-6)
            return step;
    }
    return 1;
}

export function createLayout({ root, page, status, message, restart, touch }, screen) {
    // The room for the screen in CSS pixels, and the height of the area it is centred in.
    function room() {
        const keysShown = root.classList.contains('touch');
        const landscape = keysShown && window.innerWidth > window.innerHeight;
        root.classList.toggle('landscape', landscape);
        const quiet = message.textContent === '' && restart.hidden;
        status.classList.toggle('quiet', quiet);
        // Sideways, a quiet status line's switches stand over the commands, not under the screen.
        const aside = landscape && quiet;
        root.style.setProperty('--switches', aside ? status.offsetHeight + 6 + 'px' : '0px');
        const statusRoom = status.offsetHeight > 0 && !aside ? status.offsetHeight + 24 : 8;
        const margins = landscape ? 2 * narrowestSide : keysShown ? 0 : 16;
        const width = Math.max(window.innerWidth - margins, 80);
        // Upright at a large page zoom, the keys take what the screen leaves at the width of
        // the window, scrolling should they need more, but never less than a row. Elsewhere
        // they keep their size, as when a system keyboard takes half the window.
        touch.style.maxHeight = '';
        if (keysShown && !landscape && zoomedIn.matches) {
            const ratio = window.devicePixelRatio || 1;
            // The height at which the cells are as wide as the window lets them be.
            const widest = cellSize({ width, height: Infinity }, ratio).width * 16 / 9 * rows / ratio;
            const left = Math.floor(window.innerHeight - statusRoom - widest);
            if (touch.offsetHeight > left)
                touch.style.maxHeight = Math.max(left, 56) + 'px';
        }
        const areaHeight = window.innerHeight - (keysShown && !landscape ? touch.offsetHeight : 0);
        return {
            width,
            height: Math.max(areaHeight - statusRoom, 25),
            areaHeight,
            statusRoom,
        };
    }

    function fit() {
        const ratio = window.devicePixelRatio || 1;
        const space = room();
        const cell = cellSize(space, ratio);
        screen.layOut(cell, ratio);
        // The screen starts on a whole device pixel too, or every cell edge would blur.
        const width = cell.width * columns;
        const step = placeStep(ratio);
        // Centred in `free` device pixels as nearly as the step allows, never past their end.
        const place = (free) => Math.max(0, Math.min(Math.round(free / 2 / step), Math.floor(free / step)) * step);
        const left = place(window.innerWidth * ratio - width);
        const top = place(space.areaHeight * ratio - cell.height * rows - space.statusRoom * ratio);
        page.style.left = left / ratio + 'px';
        page.style.top = top / ratio + 'px';
        page.style.width = width / ratio + 'px';
        root.style.setProperty('--side', Math.floor((window.innerWidth - width / ratio) / 2) + 'px');
    }

    window.addEventListener('resize', fit);
    if (document.fonts)
        document.fonts.ready.then(fit);
    return fit;
}
