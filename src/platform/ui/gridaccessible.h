#pragma once
// The grid to assistive technology: a table of the rows and columns it
// shows, each cell named by its shown text. Qt's own accessible table
// serves its table, tree and list views alone, so the grid brings its own
// through Qt's accessibility factory.
//
// Child i of the table is the cell in row i / columns, column i % columns,
// as Qt numbers the children of a table view without headers; a place that
// a merge covers gives the merged cell, which is the child of its top-left
// place. Cells are made when asked for and kept by place until the grid's
// shape changes, so a grid of a million rows costs the cells asked of it.

// Installs the factory that gives a GridControl its accessible table; once
// per program, whoever calls first (every grid's constructor does).
void installGridAccessibility();
