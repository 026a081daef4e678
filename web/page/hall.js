// The hall of fame in the page's storage, shared by the browser's tabs. Each game that ends
// stores the game's own text of a hall holding its one entry under a key of its own with the
// time and the page, so that games ending in several tabs at once never write over each other;
// the game reads them all and ranks them. A text the game cannot read is set aside under its
// key with .bad, as a kept game is. The end screen's link shows the table the game made.
import { setAside, storage } from './storage.js';

const hallPrefix = 'kurvimestari.hall.';

export function createHall({ hallLink, hall, hallTable, hallNotice, hallClose }, texts) {
    const pageId = Math.random().toString(36).slice(2);
    let keys = [];

    // The stored entries in the order they ended, by the time in their keys.
    function count() {
        const store = storage();
        keys = [];
        if (!store)
            return 0;
        for (let i = 0; i < store.length; ++i) {
            const key = store.key(i);
            if (key.startsWith(hallPrefix) && !key.endsWith('.bad'))
                keys.push(key);
        }
        const time = (key) => Number(key.slice(hallPrefix.length).split('.')[0]);
        keys.sort((a, b) => time(a) - time(b) || (a < b ? -1 : a > b ? 1 : 0));
        return keys.length;
    }


    function enter(text) {
        try {
            storage()?.setItem(hallPrefix + Date.now() + '.' + pageId, text);
        } catch {
            // Storage full or refused: the game goes unentered, as a file that cannot be written.
        }
    }

    // `table` is the game's: its caption on the first line, then the headings and the rows,
    // their cells separated by tabs; a caption alone says the hall is empty. The roles are given
    // outright, as a narrow window lays the table out as blocks, which some browsers read as no
    // table at all; each cell keeps its heading for the label shown there.
    function show(table, notice) {
        const [caption, ...rows] = table.split('\n');
        hallTable.replaceChildren();
        hallTable.setAttribute('role', 'table');
        const captionElement = hallTable.createCaption();
        captionElement.textContent = caption;
        hall.setAttribute('aria-label', caption);
        if (rows.length > 0) {
            const headings = rows[0].split('\t');
            const head = hallTable.createTHead();
            head.setAttribute('role', 'rowgroup');
            const headRow = head.insertRow();
            headRow.setAttribute('role', 'row');
            for (const heading of headings) {
                const cell = document.createElement('th');
                cell.scope = 'col';
                cell.setAttribute('role', 'columnheader');
                cell.textContent = heading;
                headRow.append(cell);
            }
            const body = hallTable.createTBody();
            body.setAttribute('role', 'rowgroup');
            for (const row of rows.slice(1)) {
                const line = body.insertRow();
                line.setAttribute('role', 'row');
                row.split('\t').forEach((text, column) => {
                    const cell = line.insertCell();
                    cell.setAttribute('role', 'cell');
                    cell.dataset.label = headings[column] ?? '';
                    cell.textContent = text;
                });
            }
        }
        hallNotice.textContent = notice;
        hallNotice.hidden = notice === '';
        hallLink.hidden = false;
        if (hall.open)
            fit();
    }

    // The table as it is where it fits the dialog, and where it would have to be scrolled
    // sideways (a phone, a large zoom or a large minimum font), each entry a block of its
    // labelled fields. Measured as a table each time, so that a wider window brings it back.
    function fit() {
        hall.classList.remove('narrow');
        if (hall.scrollWidth > hall.clientWidth)
            hall.classList.add('narrow');
    }

    hallLink.textContent = texts.hall;
    hallClose.textContent = texts.close;
    hallLink.addEventListener('click', (event) => {
        event.preventDefault();
        hall.showModal();
        fit();
    });
    window.addEventListener('resize', () => {
        if (hall.open)
            fit();
    });
    hallClose.addEventListener('click', () => hall.close());

    return {
        count,
        text: (index) => storage()?.getItem(keys[index]) ?? '',
        setAside: (index) => setAside(keys[index]),
        enter,
        show,
    };
}
