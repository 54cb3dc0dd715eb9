// The stock set-up of a project: the work units with their standard positions, every work,
// jig and chuck with its shape, placement and options, and the work and master model
// files the job reopens. Type-1 files described a single stock (work 0) with keys of their
// own; those are read into work 0.
#pragma once
#include "gui_work.h"
#include "project/prj_serializer.h"

#include <string>

class CTxPrjSrWrkJig : public CTxPrjSerializer {
public:
    static constexpr int kUnits = 4;
    static constexpr int kWorks = 8;
    static constexpr int kJigs = 32;
    static constexpr int kChucks = 8;
    static constexpr int kModelFiles = 8;

    struct UnitEntry {
        int32_t type = -1; // -1 absent; 0 machine zero, 1 specified point, 2 work-set compensation point
        double point[3] = {};
    };

    CTxPrjSrWrkJig();

    TX_PROJECT_SECTION_OVERRIDES();
    int32_t GetItemCount(int32_t id) override;
    TX_PROJECT_ITEM_OVERRIDES();

private:
    // The records of one kind of item; an identifier of -1 marks a free record.
    struct ItemArray {
        int32_t kind;
        tagWrkJigInterface* records;
        int count;
    };

    void RegisterFiles();
    void RegisterItemLines();
    void RegisterSubItems(int32_t parentId);
    void RegisterType1();
    void RegisterType1Hook(const wchar_t* key, int32_t id, int32_t repeated = 0, int32_t parentId = -1);
    ItemArray Items(int32_t lineId);
    // The record with the identifier, or the first free one filled with the kind's defaults;
    // null when the identifier is negative or no record is free.
    tagWrkJigInterface* FindOrAddRecord(const ItemArray& items, int32_t id);
    // The record of the k-th line of a save: the k-th record in identifier order.
    tagWrkJigInterface* RecordOfLine(const ItemArray& items, int k);
    tagWrkJigInterface* Work0();
    long ExchangeItemLine(int32_t id);
    long ExchangeSubItem(int32_t id);
    long ExchangeType1(int32_t id);
    long ExchangeWork0Key(int32_t id, tagWrkJigInterface& work);
    long ExchangeUnitLine();
    long ExchangeUnit0Line();
    long ExchangeStockDef();
    long ExchangeOldParams();
    void ExchangeName(int column, wchar_t (&name)[kWrkNameChars]);
    void ExchangeOnOffField(int16_t& value);
    void ExchangeNumbers(double* values, int count, int digits);
    void ExchangeTxpos(txpos& point);
    void StockFormFromWork0();
    void StockFormToWork0();

    UnitEntry m_units[kUnits];
    tagWrkJigInterface m_works[kWorks] = {};
    tagWrkJigInterface m_jigs[kJigs] = {};
    tagWrkJigInterface m_chucks[kChucks] = {};
    // The stock of a type-1 file: its form and sizes, and two values of its definition line.
    int32_t m_stockForm = 0;
    double m_stockSizes[5] = {}; // width, depth, height, diameter, length
    int32_t m_type1StockValue = 4;
    int32_t m_type1StockCount = 16; // values on its parameter line
    std::wstring m_workFiles[kModelFiles];
    std::wstring m_masterFiles[kModelFiles];
    uint16_t m_masterMode = 0;
    uint16_t m_reopenLast = 0;
    tagWrkJigInterface* m_current = nullptr; // the record the sub-item lines refer to
    bool m_stlMarker = false; // a type-1 machine-model STL line was read
    bool m_workLineMarker = false; // a work line was read
};
