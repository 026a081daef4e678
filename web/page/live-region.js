// What a screen reader is given: the screen as 25 rows of text in place, and a polite log of
// what came on the screen since the game last waited.
import { rows } from './screen.js';

export function createLiveRegion(elements, screen) {
    const { rowsView, said } = elements;
    for (let row = 0; row < rows; ++row)
        rowsView.appendChild(document.createElement('div'));

    function showRows(changed) {
        for (const row of changed)
            rowsView.children[row].textContent = screen.readRows[row];
    }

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

    // Says politely what came on the screen since the game last waited: the rows that changed,
    // in order, and at a line prompt the cursor's row, so that the question is heard with its
    // answer so far. Rows that were only cleared are not read.
    const log = { rows: new Array(rows).fill(''), cursorRow: -1 };

    function announce() {
        const readRows = screen.readRows;
        const spoken = (row) => readRows[row].replace(/\s+/g, ' ').trim();
        const lines = [];
        let cursorRowSaid = false;
        for (let row = 0; row < rows; ++row) {
            if (readRows[row] !== log.rows[row] && spoken(row) !== '') {
                lines.push(spoken(row));
                cursorRowSaid ||= row === screen.cursor.row;
            }
        }
        const cursorRow = screen.cursor.visible ? screen.cursor.row : -1;
        if (cursorRow >= 0 && !cursorRowSaid && (lines.length > 0 || cursorRow !== log.cursorRow)
            && spoken(cursorRow) !== '')
            lines.push(spoken(cursorRow));
        log.rows = readRows.slice();
        log.cursorRow = cursorRow;
        say(lines);
    }

    return { showRows, say, announce };
}
