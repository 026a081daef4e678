// The game's 80x25 cells on the page: each cell a span with the game's colours, box lines,
// blocks and shades drawn by the page, the cursor, and the cells fitted to the window on whole
// device pixels. It also keeps each row as text for reading.
import { palette } from './palette.js';

export const rows = 25;
export const columns = 80;

// Box lines, blocks and shades are drawn by the page as a picture of the whole cell on the
// cell's device pixels, so that lines meet their neighbours at any size. A line is two halves
// from the cell's middle, each reaching over the crossing line, so corners close.
const lines = {
    0x2500: 'lr', 0x2501: 'lr', 0x2502: 'ud', 0x2503: 'ud',
    0x250C: 'rd', 0x250F: 'rd', 0x2510: 'ld', 0x2513: 'ld',
    0x2514: 'ur', 0x2517: 'ur', 0x2518: 'ul', 0x251B: 'ul',
    0x251C: 'udr', 0x2523: 'udr', 0x2524: 'udl', 0x252B: 'udl',
    0x252C: 'lrd', 0x2533: 'lrd', 0x2534: 'lru', 0x253B: 'lru',
    0x253C: 'lrud', 0x254B: 'lrud',
};
// Blocks as [x, y, width, height] in halves of the cell; shades as the colour's opacity.
const blocks = {
    0x2588: [0, 0, 2, 2], 0x2580: [0, 0, 2, 1], 0x2584: [0, 1, 2, 1],
    0x258C: [0, 0, 1, 2], 0x2590: [1, 0, 1, 2],
};
const shades = { 0x2591: 0.25, 0x2592: 0.5, 0x2593: 0.75 };

// Whether the page draws the character instead of the font.
export function isDrawn(code) {
    return code in lines || code in blocks || code in shades;
}

// The rectangles [x, y, width, height] that draw `code` in a cell of `size` device pixels,
// or null for a character the font draws.
function drawnRects(code, size) {
    const { width, height, across, down } = size;
    const x = (width - down) / 2;
    const y = (height - across) / 2;
    if (lines[code]) {
        const halves = {
            l: [0, y, x + down, across],
            r: [x, y, width - x, across],
            u: [x, 0, down, y + across],
            d: [x, y, down, height - y],
        };
        return Array.from(lines[code], (side) => halves[side]);
    }
    if (blocks[code]) {
        const [left, top, w, h] = blocks[code];
        const at = (count, whole) => (count === 0 ? 0 : count === 1 ? Math.floor(whole / 2) : whole);
        const x0 = at(left, width);
        const y0 = at(top, height);
        return [[x0, y0, at(left + w, width) - x0, at(top + h, height) - y0]];
    }
    if (shades[code])
        return [[0, 0, width, height]];
    return null;
}

// The size of a cell in device pixels and the screen's place, for a window of `room` CSS
// pixels at `ratio` device pixels each: cells of whole device pixels with the proportions of
// the text mode's 9x16, as large as the room allows, so that text and lines stay sharp.
export function cellSize(room, ratio) {
    const width = Math.max(4, Math.floor(Math.min(room.width / columns,
        (room.height / rows) * 9 / 16) * ratio));
    const height = Math.round(width * 16 / 9);
    // Lines as thick as the cell allows, leaving an even count of pixels beside them, so that
    // a line runs through the cell's middle.
    const thickness = (whole, share) => {
        const line = Math.max(1, Math.round(whole / share));
        return (whole - line) % 2 === 0 ? line : line + 1;
    };
    return { width, height, across: thickness(height, 12), down: thickness(width, 7) };
}

export function createScreen(elements) {
    const { frame, screen, cursor } = elements;
    const cells = [];
    for (let i = 0; i < rows * columns; ++i) {
        const cell = document.createElement('span');
        cell.textContent = ' ';
        cell.style.color = palette[7];
        cell.style.backgroundColor = palette[0];
        screen.appendChild(cell);
        cells.push(cell);
    }
    const codes = new Array(rows * columns).fill(0x20);
    // The game's colour numbers of each cell, and the colours they are shown in,
    // [foreground][background]: the palette's own, or the high-contrast choice's.
    const foregrounds = new Array(rows * columns).fill(7);
    const backgrounds = new Array(rows * columns).fill(0);
    let colours = palette.map((foreground) => palette.map(() => foreground));
    let size = { width: 9, height: 16, across: 2, down: 2 };
    let images = new Map();

    // The cell's picture as a CSS image, or null for a character the font draws.
    function drawnImage(code, colour) {
        const key = code + '/' + colour;
        if (images.has(key))
            return images.get(key);
        const rects = drawnRects(code, size);
        let image = null;
        if (rects) {
            const opacity = shades[code] ? ` fill-opacity="${shades[code]}"` : '';
            const svg = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${size.width} `
                + `${size.height}" preserveAspectRatio="none" shape-rendering="crispEdges">`
                + `<g fill="${colour}"${opacity}>`
                + rects.map(([x, y, w, h]) => `<rect x="${x}" y="${y}" width="${w}" height="${h}"/>`).join('')
                + '</g></svg>';
            image = `url("data:image/svg+xml,${encodeURIComponent(svg)}")`;
        }
        images.set(key, image);
        return image;
    }

    function paintColours(index) {
        const cell = cells[index];
        cell.style.color = colours[foregrounds[index]][backgrounds[index]];
        cell.style.backgroundColor = palette[backgrounds[index]];
        paintDrawn(index);
    }

    // Shows the screen in `table`, [foreground][background] by the game's numbers.
    function setColours(table) {
        colours = table;
        for (let i = 0; i < cells.length; ++i)
            paintColours(i);
        if (!cursor.hidden)
            cursor.style.color = cells[(shownCursor.row) * columns + shownCursor.column].style.color;
    }

    function paintDrawn(index) {
        const cell = cells[index];
        const image = drawnImage(codes[index], cell.style.color);
        cell.classList.toggle('drawn', image !== null);
        cell.style.backgroundImage = image ?? '';
    }

    // What a screen reader reads of each row: its text with the lines and blocks drawn by the
    // page left out, as a reader would only spell them.
    const readRows = new Array(rows).fill('');

    function readRow(row) {
        let text = '';
        for (let column = 0; column < columns; ++column) {
            const code = codes[row * columns + column];
            text += isDrawn(code) ? ' ' : String.fromCodePoint(code);
        }
        return text.trimEnd();
    }

    const shownCursor = { row: 0, column: 0, visible: false };

    // Four numbers per changed cell in `updates`: index, code point, foreground, background.
    // Returns the rows that changed.
    function draw(updates, cursorRow, cursorColumn, cursorVisible) {
        const changed = new Set();
        for (let i = 0; i + 3 < updates.length; i += 4) {
            const index = updates[i];
            const cell = cells[index];
            codes[index] = updates[i + 1];
            changed.add(Math.floor(index / columns));
            cell.textContent = String.fromCodePoint(codes[index]);
            foregrounds[index] = updates[i + 2];
            backgrounds[index] = updates[i + 3];
            paintColours(index);
        }
        for (const row of changed)
            readRows[row] = readRow(row);
        Object.assign(shownCursor, { row: cursorRow - 1, column: cursorColumn - 1,
            visible: cursorVisible });
        cursor.hidden = !cursorVisible;
        if (cursorVisible) {
            cursor.style.setProperty('--cursor-row', cursorRow - 1);
            cursor.style.setProperty('--cursor-column', cursorColumn - 1);
            cursor.style.color = cells[(cursorRow - 1) * columns + cursorColumn - 1].style.color;
        }
        return changed;
    }

    function hideCursor() {
        shownCursor.visible = false;
        cursor.hidden = true;
    }

    // Lays the cells out at `cell` device pixels each, at `ratio` device pixels to the CSS
    // pixel. The screen is laid out in device pixels and scaled down to the page's, so that
    // every cell edge falls on a device pixel at any scale: layout keeps sixty-fourths of a
    // pixel, which cannot hold a cell of 23 device pixels at a phone's 2.625. Where the
    // browser is set to a minimum font size larger than the cells' font, the screen is laid
    // out that many times larger again and scaled down as much, so that the text still fits
    // its cells.
    function layOut(cell, ratio) {
        size = cell;
        const fontSize = Math.min(cell.width / advance(), cell.height / 1.2);
        const larger = Math.max(1, Math.ceil(minimumFontSize() / fontSize));
        const scale = ratio * larger;
        frame.style.setProperty('--cell-width', cell.width * larger + 'px');
        frame.style.setProperty('--cell-height', cell.height * larger + 'px');
        frame.style.setProperty('--line-across', cell.across * larger + 'px');
        frame.style.setProperty('--font-size', Math.floor(fontSize * larger * 4) / 4 + 'px');
        frame.style.transform = scale === 1 ? '' : `scale(${1 / scale})`;
        // What follows the screen takes it at its scaled size.
        const shrink = (whole) => (scale === 1 ? '' : `${whole * larger / scale - whole * larger}px`);
        frame.style.marginRight = shrink(cell.width * columns);
        frame.style.marginBottom = shrink(cell.height * rows);
        images = new Map();
        for (let i = 0; i < cells.length; ++i) {
            if (cells[i].classList.contains('drawn') || isDrawn(codes[i]))
                paintDrawn(i);
        }
    }

    // The smallest font size the browser shows, which a player may have set larger for reading.
    function minimumFontSize() {
        const probe = document.createElement('span');
        probe.style.fontSize = '1px';
        frame.appendChild(probe);
        const smallest = parseFloat(getComputedStyle(probe).fontSize) || 1;
        probe.remove();
        return smallest;
    }

    // The width of one character of the screen's font, per pixel of font size.
    function advance() {
        const context = document.createElement('canvas').getContext('2d');
        context.font = '100px ' + getComputedStyle(screen).fontFamily;
        return context.measureText('M').width / 100 || 0.6;
    }

    return { draw, hideCursor, layOut, setColours, readRows, cursor: shownCursor };
}
