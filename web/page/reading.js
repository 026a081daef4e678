// The order in which a screen's texts are read out. The game lays some screens out in two
// columns, such as the main menu: the team's figures and the menu on the left, the next
// race's teams on the right. Each column is read through on its own, the left first, as a
// sighted player reads a page of two columns; rows of a table (three or more texts side by
// side) are read a row at a time, as a table is read.
// A right column starts at this column or further right, past the screen's first third.
const rightmostLeft = 30;
// Runs of this many spaces or more always part two texts; two spaces do where another row
// also has a text starting in that column.
const wideGap = 8;

// The texts of one row as [column, text] pairs, parted at the gaps named above.
function pieces(row, sharedStarts) {
    const parts = [];
    const pattern = /\S+(?: \S+)*/g;
    for (const match of row.matchAll(pattern))
        parts.push({ column: match.index, text: match[0] });
    const joined = [];
    for (const part of parts) {
        const last = joined.at(-1);
        const gap = last ? part.column - (last.column + last.text.length) : 0;
        if (last && gap < wideGap && !sharedStarts.has(part.column))
            last.text += ' '.repeat(gap) + part.text;
        else
            joined.push({ ...part });
    }
    return joined;
}

// Columns in which a text starts after a gap of two spaces or more on at least two rows.
function sharedStarts(rowTexts) {
    const counts = new Map();
    for (const row of rowTexts) {
        for (const match of row.matchAll(/ {2,}(?=\S)/g)) {
            const column = match.index + match[0].length;
            counts.set(column, (counts.get(column) ?? 0) + 1);
        }
    }
    return new Set(Array.from(counts).filter(([, count]) => count >= 2).map(([column]) => column));
}

const spoken = (text) => text.replace(/\s+/g, ' ').trim();

// The lines to say for `rowNumbers` (ascending) of `rowTexts`: each row's text, or where the
// screen has two columns, the left column's texts and then the right column's.
export function readingLines(rowTexts, rowNumbers) {
    const shared = sharedStarts(rowTexts);
    const split = rowNumbers.map((row) => ({ row, parts: pieces(rowTexts[row], shared) }));
    const pairs = split.filter(({ parts }) => parts.length === 2 && parts[1].column >= rightmostLeft);
    const middle = pairs.length === 0 ? null : Math.min(...pairs.map(({ parts }) => parts[1].column));
    // A row belongs to a two-column stretch when its texts keep to their sides of the middle.
    const side = ({ parts }) => {
        if (middle === null || parts.length > 2)
            return null;
        if (parts.length === 2)
            return parts[1].column >= middle && parts[0].column + parts[0].text.length < middle ? 'both' : null;
        return parts[0].column + parts[0].text.length < middle ? 'left' : parts[0].column >= middle ? 'right' : null;
    };
    const lines = [];
    let stretch = [];
    const endStretch = () => {
        // Only one column beside a row's own pair is a table of pairs, read row by row.
        const columned = stretch.some((entry) => side(entry) !== 'both');
        if (columned) {
            lines.push(...stretch.map(({ parts }) => parts[0]).filter((part) => part.column < middle).map((part) => part.text));
            lines.push(...stretch.flatMap(({ parts }) => parts.filter((part) => part.column >= middle)).map((part) => part.text));
        } else {
            lines.push(...stretch.map(({ parts }) => parts.map((part) => part.text).join(' ')));
        }
        stretch = [];
    };
    for (const entry of split) {
        if (entry.parts.length === 0)
            continue;
        if (side(entry) === null) {
            endStretch();
            lines.push(entry.parts.map((part) => part.text).join(' '));
        } else {
            stretch.push(entry);
        }
    }
    endStretch();
    return lines.map(spoken).filter((line) => line !== '');
}
