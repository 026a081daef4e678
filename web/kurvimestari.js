// The page side of the browser console: draws the game's 80x25 cells, queues the keys and wakes
// the game (game.js) when one comes. The game reaches this through Module.page. The page also
// keeps the screen as text for screen readers, offers keys on touch screens and registers the
// service worker that keeps the site for offline play.
'use strict';

(function () {
    const rows = 25;
    const columns = 80;
    const palette = [
        '#000000', '#0000AA', '#00AA00', '#00AAAA', '#AA0000', '#AA00AA', '#AA5500', '#AAAAAA',
        '#555555', '#5555FF', '#55FF55', '#55FFFF', '#FF5555', '#FF55FF', '#FFFF55', '#FFFFFF',
    ];
    // Key codes shared with BrowserBackend.cpp; a code point above zero is a character.
    const enterCode = -1;
    const backspaceCode = -2;
    const otherCode = -3;

    const page = document.getElementById('page');
    const frame = document.getElementById('frame');
    const screen = document.getElementById('screen');
    const cursor = document.getElementById('cursor');
    const picture = document.getElementById('picture');
    const keys = document.getElementById('keys');
    const status = document.getElementById('status');
    const message = document.getElementById('message');
    const restart = document.getElementById('restart');
    const rowsView = document.getElementById('rows');
    const said = document.getElementById('said');
    const touch = document.getElementById('touch');
    const typing = document.getElementById('typing');
    const root = document.documentElement;

    const cells = [];
    for (let i = 0; i < rows * columns; ++i) {
        const cell = document.createElement('span');
        cell.textContent = ' ';
        cell.style.color = palette[7];
        cell.style.backgroundColor = palette[0];
        screen.appendChild(cell);
        cells.push(cell);
    }
    for (let row = 0; row < rows; ++row)
        rowsView.appendChild(document.createElement('div'));

    // Box lines, blocks and shades are drawn by the page as a picture of the whole cell on the
    // cell's device pixels, so that lines meet their neighbours at any size. A line is two
    // halves from the cell's middle, each reaching over the crossing line, so corners close.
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
    const cellPixels = { width: 9, height: 16, across: 2, down: 2 };
    let drawnCache = new Map();

    function drawnRects(code) {
        const { width, height, across, down } = cellPixels;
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
            const halfWidth = Math.floor(width / 2);
            const halfHeight = Math.floor(height / 2);
            const at = (half, whole, count) => (count === 0 ? 0 : count === 1 ? half : whole);
            const x0 = at(halfWidth, width, left);
            const y0 = at(halfHeight, height, top);
            return [[x0, y0, at(halfWidth, width, left + w) - x0, at(halfHeight, height, top + h) - y0]];
        }
        if (shades[code])
            return [[0, 0, width, height]];
        return null;
    }

    // The cell's picture as a CSS image, or null for a character the font draws.
    function drawnImage(code, colour) {
        const key = code + '/' + colour;
        if (drawnCache.has(key))
            return drawnCache.get(key);
        const rects = drawnRects(code);
        let image = null;
        if (rects) {
            const opacity = shades[code] ? ` fill-opacity="${shades[code]}"` : '';
            const svg = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${cellPixels.width} `
                + `${cellPixels.height}" preserveAspectRatio="none" shape-rendering="crispEdges">`
                + `<g fill="${colour}"${opacity}>`
                + rects.map(([x, y, w, h]) => `<rect x="${x}" y="${y}" width="${w}" height="${h}"/>`).join('')
                + '</g></svg>';
            image = `url("data:image/svg+xml,${encodeURIComponent(svg)}")`;
        }
        drawnCache.set(key, image);
        return image;
    }

    const codes = new Array(rows * columns).fill(0x20);
    const changedRows = new Set();

    function setCell(index, code, foreground, background) {
        const cell = cells[index];
        codes[index] = code;
        changedRows.add(Math.floor(index / columns));
        cell.textContent = String.fromCodePoint(code);
        cell.style.color = palette[foreground];
        cell.style.backgroundColor = palette[background];
        paintDrawn(index);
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
            text += drawnRects(code) ? ' ' : String.fromCodePoint(code);
        }
        return text.trimEnd();
    }

    const shownCursor = { row: 0, visible: false };

    function draw(updates, cursorRow, cursorColumn, cursorVisible) {
        for (let i = 0; i + 3 < updates.length; i += 4)
            setCell(updates[i], updates[i + 1], updates[i + 2], updates[i + 3]);
        for (const row of changedRows) {
            readRows[row] = readRow(row);
            rowsView.children[row].textContent = readRows[row];
        }
        changedRows.clear();
        shownCursor.row = cursorRow - 1;
        shownCursor.visible = cursorVisible;
        cursor.hidden = !cursorVisible;
        if (cursorVisible) {
            cursor.style.setProperty('--cursor-row', cursorRow - 1);
            cursor.style.setProperty('--cursor-column', cursorColumn - 1);
            cursor.style.color = cells[(cursorRow - 1) * columns + cursorColumn - 1].style.color;
        }
    }

    // Says politely what came on the screen since the game last waited: the rows that changed,
    // in order, and at a line prompt the cursor's row, so that the question is heard with its
    // answer so far. Rows that were only cleared are not read.
    const log = { rows: new Array(rows).fill(''), cursorRow: -1 };

    function say(lines) {
        if (lines.length === 0)
            return;
        const entry = document.createElement('div');
        for (const line of lines) {
            const paragraph = document.createElement('p');
            paragraph.textContent = line;
            entry.appendChild(paragraph);
        }
        said.appendChild(entry);
        // The log is for hearing; a short history is enough to read back.
        while (said.childElementCount > 30)
            said.firstElementChild.remove();
    }

    function announce() {
        const spoken = (row) => readRows[row].replace(/\s+/g, ' ').trim();
        const lines = [];
        let cursorRowSaid = false;
        for (let row = 0; row < rows; ++row) {
            if (readRows[row] !== log.rows[row] && spoken(row) !== '') {
                lines.push(spoken(row));
                cursorRowSaid ||= row === shownCursor.row;
            }
        }
        const cursorRow = shownCursor.visible ? shownCursor.row : -1;
        if (cursorRow >= 0 && !cursorRowSaid && (lines.length > 0 || cursorRow !== log.cursorRow)
            && spoken(cursorRow) !== '')
            lines.push(spoken(cursorRow));
        log.rows = readRows.slice();
        log.cursorRow = cursorRow;
        say(lines);
    }

    // Cells of whole device pixels with the proportions of the text mode's 9x16, as large as the
    // window allows, so that text and lines stay sharp at any size. On-screen keys take their
    // room first: a band at the bottom, or in landscape a column at each side, which gets all the
    // width that the screen leaves.
    const narrowestSide = 104;

    function fit() {
        const ratio = window.devicePixelRatio || 1;
        const keysShown = root.classList.contains('touch');
        const landscape = keysShown && window.innerWidth > window.innerHeight;
        root.classList.toggle('landscape', landscape);
        status.classList.toggle('quiet', message.textContent === '' && restart.hidden);
        const statusRoom = status.offsetHeight > 0 ? status.offsetHeight + 24 : 8;
        const areaHeight = window.innerHeight - (keysShown && !landscape ? touch.offsetHeight : 0);
        const margins = landscape ? 2 * narrowestSide : keysShown ? 0 : 16;
        const width = Math.max(window.innerWidth - margins, 80);
        const height = Math.max(areaHeight - statusRoom, 25);
        const cellWidth = Math.max(4, Math.floor(Math.min(width / columns,
            (height / rows) * 9 / 16) * ratio));
        const cellHeight = Math.round(cellWidth * 16 / 9);
        let lineAcross = Math.max(1, Math.round(cellHeight / 12));
        if ((cellHeight - lineAcross) % 2 !== 0)
            lineAcross += 1;
        let lineDown = Math.max(1, Math.round(cellWidth / 7));
        if ((cellWidth - lineDown) % 2 !== 0)
            lineDown += 1;
        const fontSize = Math.min(cellWidth / advance(), cellHeight / 1.2);
        const px = (devicePixels) => devicePixels / ratio + 'px';
        // The screen is laid out in device pixels and scaled down to the page's, so that every
        // cell edge falls on a device pixel at any scale: layout keeps sixty-fourths of a pixel,
        // which cannot hold a cell of 23 device pixels at a phone's 2.625.
        frame.style.setProperty('--cell-width', cellWidth + 'px');
        frame.style.setProperty('--cell-height', cellHeight + 'px');
        frame.style.setProperty('--line-across', lineAcross + 'px');
        frame.style.setProperty('--font-size', Math.floor(fontSize * 4) / 4 + 'px');
        frame.style.transform = ratio === 1 ? '' : `scale(${1 / ratio})`;
        // What follows the screen takes it at its scaled size.
        frame.style.marginRight = ratio === 1 ? '' : `${(cellWidth * columns) / ratio - cellWidth * columns}px`;
        frame.style.marginBottom = ratio === 1 ? '' : `${(cellHeight * rows) / ratio - cellHeight * rows}px`;
        // The screen starts on a whole device pixel too, or every cell edge would blur.
        const left = Math.floor((window.innerWidth * ratio - cellWidth * columns) / 2);
        const top = Math.max(0, Math.floor((areaHeight * ratio - cellHeight * rows
            - statusRoom * ratio) / 2));
        page.style.left = px(Math.max(0, left));
        page.style.top = px(top);
        page.style.width = px(cellWidth * columns);
        root.style.setProperty('--side', Math.floor((window.innerWidth - cellWidth * columns / ratio) / 2) + 'px');
        Object.assign(cellPixels, { width: cellWidth, height: cellHeight, across: lineAcross,
            down: lineDown });
        drawnCache = new Map();
        for (let i = 0; i < cells.length; ++i) {
            if (cells[i].classList.contains('drawn') || drawnRects(codes[i]))
                paintDrawn(i);
        }
    }

    // The width of one character of the screen's font, per pixel of font size.
    function advance() {
        const context = document.createElement('canvas').getContext('2d');
        context.font = '100px ' + getComputedStyle(screen).fontFamily;
        return context.measureText('M').width / 100 || 0.6;
    }

    const queue = [];
    let wake = null;
    let running = true;

    function push(code) {
        queue.push(code);
        if (wake) {
            const resolve = wake;
            wake = null;
            resolve(1);
        }
    }

    // Resolves to 1 when a key is queued, or to 0 after `milliseconds` (never if negative).
    function waitForKey(milliseconds) {
        if (queue.length > 0)
            return Promise.resolve(1);
        announce();
        // Marks a wait for the player, as against a pause or a poll, for whoever drives the page.
        if (milliseconds < 0)
            frame.dataset.waiting = 'key';
        return new Promise((resolve) => {
            let timer = null;
            wake = (value) => {
                if (timer !== null)
                    clearTimeout(timer);
                delete frame.dataset.waiting;
                resolve(value);
            };
            if (milliseconds >= 0) {
                timer = setTimeout(() => {
                    wake = null;
                    resolve(0);
                }, Math.min(milliseconds, 0x7fffffff));
            }
        });
    }

    const ignored = new Set([
        'Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper', 'Fn', 'FnLock',
        'CapsLock', 'NumLock', 'ScrollLock', 'Symbol', 'SymbolLock', 'Dead', 'Compose',
        'Process', 'Unidentified',
    ]);

    // The game's code for a key press, or null for what the browser keeps: modifiers alone,
    // dead keys, shortcuts with Ctrl or Meta (AltGr, seen as Ctrl+Alt, still types) and F1-F24.
    function keyCode(event) {
        const key = event.key;
        const altGraph = event.getModifierState && event.getModifierState('AltGraph');
        const shortcut = (event.ctrlKey && !event.altKey && !altGraph) || event.metaKey;
        if (event.isComposing || ignored.has(key) || shortcut || /^F\d+$/.test(key))
            return null;
        if (key === 'Enter')
            return enterCode;
        if (key === 'Backspace')
            return backspaceCode;
        const characters = Array.from(key);
        if (characters.length === 1)
            return characters[0].codePointAt(0);
        return otherCode;
    }

    window.addEventListener('keydown', (event) => {
        // Tab moves the focus, and a button takes the keys that press it; the rest still play.
        const pressesButton = event.target instanceof HTMLButtonElement
            && (event.key === 'Enter' || event.key === ' ');
        if (!running || event.key === 'Tab' || pressesButton)
            return;
        const code = keyCode(event);
        if (code === null)
            return;
        event.preventDefault();
        push(code);
    });

    // On-screen keyboards send no usable key presses, only the text they put into the field.
    keys.addEventListener('input', (event) => {
        if (!running)
            return;
        if (event.inputType === 'deleteContentBackward')
            push(backspaceCode);
        else if (event.inputType === 'insertLineBreak')
            push(enterCode);
        else if (event.data)
            for (const character of event.data)
                push(character.codePointAt(0));
        keys.value = '';
    });

    // The keys go to the game wherever the focus is not on a control of the page, so it comes
    // back to the game when nothing else holds it; Tab still takes it to the page's buttons.
    function keepFocus() {
        const holder = document.activeElement;
        if (running && (holder === null || holder === document.body))
            keys.focus({ preventScroll: true });
    }
    frame.addEventListener('pointerdown', () => setTimeout(() => keys.focus({ preventScroll: true }), 0));
    keys.addEventListener('blur', () => setTimeout(keepFocus, 0));
    window.addEventListener('focus', keepFocus);

    // Each picture's text for those who cannot see it.
    const pictureTexts = {
        leima: 'Punainen pyöreä kumileima kellertävällä paperilla, hieman vinossa: '
            + 'KURVIMESTARI, LAATULEIMA ja keskellä KM \'98.',
        rutiini: 'SORAKUOPPA PELIT ESITTÄÄ: sorakasa kuopan pohjalla iltaruskon ja laskevan '
            + 'auringon edessä.',
        kansi: 'Kansikuva: KURVIMESTARI \'98, rallitallin manageripeli. Valkoinen ralliauto, '
            + 'numero 7, nostaa pölyä metsätiellä.',
        credits: 'Pokaali kahden ruutulipun välissä sinisellä pohjalla, ympärillä konfetteja: '
            + 'KURVIMESTARI \'98, KIITOS PELAAMISESTA! NÄHDÄÄN ENSI KAUDELLA.',
    };

    // Shows a picture over the screen for `milliseconds`, or until a key, which it takes.
    async function showPicture(pixels, width, height, milliseconds, name) {
        announce();
        const text = pictureTexts[name] ?? 'Kuva.';
        picture.setAttribute('aria-label', text);
        say(['Kuva: ' + text]);
        picture.width = width;
        picture.height = height;
        picture.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
        // Counts the pictures shown, so that one can be told from the next.
        picture.dataset.count = Number(picture.dataset.count ?? 0) + 1;
        picture.hidden = false;
        if (await waitForKey(milliseconds))
            queue.shift();
        picture.hidden = true;
        return 1;
    }

    // A game cut off is kept in the page's storage. The game hands over its text at every main
    // menu; it is stored only when the page is hidden or closed in the middle of a game, under
    // a key of its own with the time, so that games of several tabs never replace each other.
    const keptPrefix = 'kurvimestari.kept.';
    const pageId = Math.random().toString(36).slice(2);
    let keptText = '';
    let storedKey = null;
    let offeredKey = null;
    const storage = () => { try { return window.localStorage; } catch { return null; } };

    function storeKept() {
        const store = storage();
        if (!store || !running || !keptText)
            return;
        const key = keptPrefix + Date.now() + '.' + pageId;
        try {
            store.setItem(key, keptText);
            if (storedKey && storedKey !== key)
                store.removeItem(storedKey);
            storedKey = key;
        } catch {
            // Storage full or refused: the game goes unkept, as a file that cannot be written.
        }
    }

    function forgetStored() {
        if (storedKey)
            storage()?.removeItem(storedKey);
        storedKey = null;
    }

    // The newest game kept by any page, by the time in its key; null when there is none.
    function keptGame() {
        const store = storage();
        if (!store)
            return null;
        let newest = null;
        for (let i = 0; i < store.length; ++i) {
            const key = store.key(i);
            if (!key.startsWith(keptPrefix) || key.endsWith('.bad'))
                continue;
            const time = Number(key.slice(keptPrefix.length).split('.')[0]);
            if (newest === null || time > newest.time)
                newest = { key, time };
        }
        offeredKey = newest?.key ?? null;
        return offeredKey === null ? null : store.getItem(offeredKey);
    }

    function removeKeptGame() {
        if (offeredKey)
            storage()?.removeItem(offeredKey);
    }

    function setKeptGameAside() {
        const store = storage();
        if (!store || !offeredKey)
            return;
        try {
            store.setItem(offeredKey + '.bad', store.getItem(offeredKey));
        } catch {
            // Too large to copy: it goes, as it could never be read.
        }
        store.removeItem(offeredKey);
    }

    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'hidden')
            storeKept();
    });
    window.addEventListener('pagehide', storeKept);

    function end(text) {
        running = false;
        wake = null;
        delete frame.dataset.waiting;
        shownCursor.visible = false;
        announce();
        say([text]);
        cursor.hidden = true;
        picture.hidden = true;
        message.textContent = text;
        restart.hidden = false;
        fit();
    }

    // On-screen keys where touch is the main input; ?keys=on asks for them anywhere and
    // ?keys=off leaves them out. They never take the focus, so that a hardware keyboard and the
    // system keyboard keep typing into the game. There the system keyboard comes only with the
    // keyboard key, not with every tap on the screen.
    const keysAsked = new URLSearchParams(window.location.search).get('keys');
    const coarse = window.matchMedia('(pointer: coarse)');

    function showKeys() {
        const shown = keysAsked === 'on' || (keysAsked !== 'off' && coarse.matches);
        root.classList.toggle('touch', shown);
        touch.hidden = !shown;
        keys.inputMode = shown && typing.getAttribute('aria-pressed') !== 'true' ? 'none' : '';
        fit();
    }

    const touchCodes = { Enter: enterCode, Backspace: backspaceCode };
    touch.addEventListener('pointerdown', (event) => event.preventDefault());
    touch.addEventListener('mousedown', (event) => event.preventDefault());
    for (const button of touch.querySelectorAll('button[data-key]')) {
        const key = button.dataset.key;
        button.addEventListener('click', () => {
            if (running)
                push(touchCodes[key] ?? key.codePointAt(0));
        });
    }
    typing.addEventListener('click', () => {
        const open = typing.getAttribute('aria-pressed') !== 'true';
        typing.setAttribute('aria-pressed', String(open));
        keys.inputMode = open ? 'text' : 'none';
        // A field that has the focus shows or hides the keyboard only when it takes it anew.
        keys.blur();
        keys.focus({ preventScroll: true });
    });

    // The service worker keeps the site for offline play. A new version that it fetches while
    // a game runs is used from the next start on.
    if ('serviceWorker' in navigator && window.isSecureContext) {
        const updating = navigator.serviceWorker.controller !== null;
        navigator.serviceWorker.addEventListener('controllerchange', () => {
            if (updating && running && message.textContent === '') {
                message.textContent = 'Uusi versio on ladattu: se tulee käyttöön uudessa pelissä.';
                fit();
            }
        });
        navigator.serviceWorker.register('service-worker.js').catch((error) => {
            console.warn('Offline play is not available: ' + error.message);
        });
    }

    restart.addEventListener('click', () => window.location.reload());
    window.addEventListener('resize', fit);
    coarse.addEventListener('change', showKeys);
    showKeys();
    if (document.fonts)
        document.fonts.ready.then(fit);
    keepFocus();

    window.Module = {
        page: {
            draw,
            waitForKey,
            hasKey: () => queue.length > 0,
            takeKey: () => (queue.length > 0 ? queue.shift() : 0),
            showPicture,
            // A game that ended through its closing screen keeps nothing.
            finish: () => {
                forgetStored();
                end('Peli päättyi.');
            },
            keptGame,
            removeKeptGame,
            setKeptGameAside,
            keep: (text) => {
                keptText = text;
                if (!text)
                    forgetStored();
            },
        },
        onRuntimeInitialized: () => {
            message.textContent = '';
            fit();
        },
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        onAbort: () => end('Peli pysähtyi virheeseen.'),
    };
})();
