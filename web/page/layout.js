// Fits the screen to the window: on-screen keys take their room first, a band at the bottom or
// in landscape a column at each side, which gets all the width that the screen leaves; the
// status line takes its room below the screen.
import { cellSize, columns, rows } from './screen.js';

const narrowestSide = 104;

// The fewest device pixels that a position in CSS pixels can move by and still fall on a
// device pixel: layout keeps sixty-fourths of a CSS pixel, so at 1.25 only every fifth device
// pixel is a place where the screen can start without every cell edge blurring into a seam.
function placeStep(ratio) {
    for (let step = 1; step <= 64; ++step) {
        const units = step * 64 / ratio;
        if (Math.abs(units - Math.round(units)) < 1e-6)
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
        status.classList.toggle('quiet', message.textContent === '' && restart.hidden);
        const statusRoom = status.offsetHeight > 0 ? status.offsetHeight + 24 : 8;
        const areaHeight = window.innerHeight - (keysShown && !landscape ? touch.offsetHeight : 0);
        const margins = landscape ? 2 * narrowestSide : keysShown ? 0 : 16;
        return {
            width: Math.max(window.innerWidth - margins, 80),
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
        const place = (devicePixels) => Math.max(0, Math.floor(devicePixels / 2 / step) * step);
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
