-- Every table of the data folder. Declared types name the column's kind
-- (VARCHAR(n) text of at most n characters, SMALLINT, INTEGER, BOOLEAN 0/1,
-- FLOAT, MONEY rounded to cents, DATE 'YYYY-MM-DD', TIME 'HH:MM:SS',
-- DATETIME 'YYYY-MM-DD HH:MM:SS', MEMO lines joined with a newline); the
-- second word of each keeps SQLite's storage affinity right. NULL is "none".
-- Keys that reminders point at are AUTOINCREMENT, so a key is never reused.
-- A record list's index is on its vehicle and the date the list opens sorted
-- by. Start-up makes an index added since a database was made
-- (src/shell/data/schema_upgrade.cpp): keep the two alike.

-- ---- Vehicle records -------------------------------------------------------

CREATE TABLE vehicle (
    VRecKey INTEGER PRIMARY KEY AUTOINCREMENT,
    Make VARCHAR(20),
    Model VARCHAR(20),
    VNum INTEGER,
    VYear INTEGER,
    Type VARCHAR(20),
    LiExpDate DATE TEXT,
    LiRenewalFreq INTEGER,
    LiRenewalFreqUnit SMALLINT,
    AlarmID INTEGER,
    TodoID INTEGER,
    EventID INTEGER,
    COR INTEGER,
    DateCORUpdated DATE TEXT,
    DateCORUpdtRmndr DATE TEXT,
    MilesDrivenPerYr INTEGER,
    DateMDPYUpdated DATE TEXT,
    DateMDPYUpdtRmndr DATE TEXT,
    VehName VARCHAR(20),
    DateCORUpdatedByUser DATE TEXT,
    VID VARCHAR(20),
    LicensePlateID VARCHAR(20),
    VNotes MEMO TEXT,
    RRmndrSet BOOLEAN INTEGER,
    RRmndrDays SMALLINT,
    InsPolicyNum VARCHAR(30),
    InsCompany VARCHAR(30),
    InsAgent VARCHAR(30),
    InsPhone VARCHAR(30),
    InsRenewalDate DATE TEXT,
    InsRmndrSet BOOLEAN INTEGER,
    InsRmndrDays SMALLINT,
    InsGCNotes MEMO TEXT,
    InsTrnkNotes MEMO TEXT
);

CREATE TABLE vins (
    InsRecID INTEGER PRIMARY KEY AUTOINCREMENT,
    VRecKey INTEGER,
    Company VARCHAR(255),
    PolNum VARCHAR(255),
    ExpDate DATE TEXT,
    IDVehCovered VARCHAR(255),
    Cost MONEY REAL,
    RenewalFreqMons INTEGER,
    Agent VARCHAR(255),
    ReminderChked BOOLEAN INTEGER,
    ReminderDays INTEGER,
    CmpyAddrID INTEGER,
    AgentAddrID INTEGER,
    AlarmID INTEGER,
    EventID INTEGER,
    TodoID INTEGER,
    Note MEMO TEXT
);

CREATE TABLE vpolnum (
    VehRecID INTEGER,
    InsRecID INTEGER,
    PolNum VARCHAR(255)
);
CREATE INDEX vpolnum_vehicle ON vpolnum (VehRecID);
CREATE INDEX vpolnum_policy ON vpolnum (InsRecID);

CREATE TABLE vehmtmpl (
    MID INTEGER PRIMARY KEY AUTOINCREMENT,
    MDesc VARCHAR(80),
    UserEntered BOOLEAN INTEGER,
    FreqMiles INTEGER,
    FreqMons INTEGER,
    MType INTEGER,
    FreqKms INTEGER,
    FreqKMons INTEGER,
    GenInt INTEGER,
    GenIntStr VARCHAR(255)
);

CREATE TABLE vehmsch (
    VRecKey INTEGER NOT NULL,
    MID INTEGER NOT NULL,
    FreqMiles INTEGER,
    FreqMons INTEGER,
    FreqIsUserEntered BOOLEAN INTEGER,
    NextMDueMiles INTEGER,
    NextMDueDate DATE TEXT,
    NMDIsUserEntered BOOLEAN INTEGER,
    Activated BOOLEAN INTEGER,
    AlarmID INTEGER,
    EventID INTEGER,
    TodoID INTEGER,
    FreqKms INTEGER,
    FreqKMons INTEGER,
    NextMDueKms INTEGER,
    NextKMDueDate DATE TEXT,
    LastMPerfMiles INTEGER,
    LastMPerfKms INTEGER,
    LastMPerfDate DATE TEXT,
    PRIMARY KEY (VRecKey, MID)
);

CREATE TABLE vehmhist (
    MNum INTEGER PRIMARY KEY AUTOINCREMENT,
    VRecKey INTEGER,
    RDesc VARCHAR(55),
    SProvider VARCHAR(40),
    RCost MONEY REAL,
    DateDone DATE TEXT,
    MileDone INTEGER,
    WarrMon INTEGER,
    WarrMile INTEGER,
    AlarmID INTEGER,
    AlarmDaySetting INTEGER,
    EventID INTEGER,
    TodoID INTEGER,
    MRType INTEGER,
    Note MEMO TEXT
);
-- The log opens newest first.
CREATE INDEX vehmhist_vehicle_date ON vehmhist (VRecKey, DateDone DESC);

CREATE TABLE vehrfee (
    FRecKey INTEGER PRIMARY KEY AUTOINCREMENT,
    VRecKey INTEGER,
    DatePaid DATE TEXT,
    TotalFee MONEY REAL,
    PropTax MONEY REAL,
    LiceFee MONEY REAL,
    FNote MEMO TEXT
);
CREATE INDEX vehrfee_vehicle_date ON vehrfee (VRecKey, DatePaid);

CREATE TABLE vbdislog (
    DistLogRecID INTEGER PRIMARY KEY AUTOINCREMENT,
    VRecKey INTEGER,
    TripDate DATE TEXT,
    BussPurpose VARCHAR(255),
    OdomReadingBegin INTEGER,
    OdomReadingEnd INTEGER,
    BussDistance INTEGER,
    CommDistance INTEGER,
    PersonalDistance INTEGER,
    Note MEMO TEXT
);
CREATE INDEX vbdislog_vehicle_date ON vbdislog (VRecKey, TripDate);

CREATE TABLE vbexrec (
    ERRecID INTEGER PRIMARY KEY AUTOINCREMENT,
    VRecKey INTEGER,
    ERDate DATE TEXT,
    ERDesc VARCHAR(255),
    ERType VARCHAR(255),
    ERTypeRecID INTEGER,
    ERNote MEMO TEXT,
    ERAmount MONEY REAL
);
CREATE INDEX vbexrec_vehicle_date ON vbexrec (VRecKey, ERDate);

CREATE TABLE vbextype (
    ETRecID INTEGER PRIMARY KEY AUTOINCREMENT,
    ExType VARCHAR(255),
    UserEntered BOOLEAN INTEGER
);

CREATE TABLE vfuelcp (
    FCPRecID INTEGER PRIMARY KEY AUTOINCREMENT,
    VRecKey INTEGER,
    PurchaseDate DATE TEXT,
    OdomReading INTEGER,
    FuelAmount FLOAT REAL,
    Cost MONEY REAL
);
CREATE INDEX vfuelcp_vehicle_date ON vfuelcp (VRecKey, PurchaseDate);

CREATE TABLE vfuelcal (
    FuelCalRecID INTEGER PRIMARY KEY AUTOINCREMENT,
    VRecKey INTEGER,
    EffStartDate DATE TEXT,
    EffEndDate DATE TEXT,
    CostStartDate DATE TEXT,
    CostEndDate DATE TEXT
);

CREATE TABLE vloan (
    LoanRecID INTEGER PRIMARY KEY AUTOINCREMENT,
    VehRecKey INTEGER,
    LoanAmount MONEY REAL,
    InterestRate FLOAT REAL,
    LoanPymntFreq INTEGER,
    LoanLength INTEGER,
    LoanLengthUnit INTEGER,
    FirstPymntDate DATE TEXT,
    LReminderOn BOOLEAN INTEGER,
    LReminderDays INTEGER,
    LenderCompany VARCHAR(255),
    LenderCompanyAddrID INTEGER,
    LAccntNum VARCHAR(50),
    TodoID INTEGER,
    EventID INTEGER,
    AlarmID INTEGER,
    LVehCost MONEY REAL,
    LDownPymnt MONEY REAL
);

CREATE TABLE vehlease (
    RecID INTEGER PRIMARY KEY AUTOINCREMENT,
    VRecKey INTEGER,
    LeaseMons INTEGER,
    StartDate DATE TEXT,
    CentsPerMi INTEGER,
    StartMi INTEGER,
    YearlyMiAllowed INTEGER,
    LessorCompany VARCHAR(25),
    AddrID INTEGER,
    AccntNum VARCHAR(25),
    MonthlyLeaseAmount MONEY REAL,
    CapCostRed MONEY REAL
);

-- ---- Calendar events and alarms --------------------------------------------

CREATE TABLE CalInfo (
    InfoID INTEGER PRIMARY KEY AUTOINCREMENT,
    Description MEMO TEXT,
    WhenAllDaySet BOOLEAN INTEGER,
    WhenStart DATETIME TEXT,
    WhenEnd DATETIME TEXT,
    AlarmSet BOOLEAN INTEGER,
    AlarmQuantity INTEGER,
    AlarmUnit INTEGER,
    RecurringType INTEGER,
    RecurringData1 INTEGER,
    RecurringData2 INTEGER,
    RecurringData3 INTEGER,
    DurationStart DATETIME TEXT,
    DurationUntilSet BOOLEAN INTEGER,
    DurationUntil DATETIME TEXT,
    "Where" VARCHAR(255),
    AlarmID INTEGER
);

CREATE TABLE ALARM (
    AlarmID INTEGER,
    AlarmDate DATETIME TEXT,
    AlarmTime DATETIME TEXT,
    EventDate DATETIME TEXT,
    EventTime DATETIME TEXT,
    EventType INTEGER,
    MessageText VARCHAR(255),
    DdeString VARCHAR(255),
    Status VARCHAR(1),
    RecurType INTEGER,
    RecurData1 INTEGER,
    RecurData2 INTEGER,
    RecurData3 INTEGER,
    DurationB DATETIME TEXT,
    DurationE DATETIME TEXT
);
CREATE INDEX ALARM_id ON ALARM (AlarmID);

CREATE TABLE Alarmid (
    AlarmID INTEGER
);

-- ---- Shared stores ---------------------------------------------------------

CREATE TABLE GENERIC (
    PropertyType SMALLINT NOT NULL,
    ObjID INTEGER NOT NULL,
    StrProperty VARCHAR(255),
    IntProperty INTEGER,
    PRIMARY KEY (PropertyType, ObjID)
);

CREATE TABLE BizAddr (
    BizId INTEGER PRIMARY KEY AUTOINCREMENT,
    BusinessName VARCHAR(50),
    CategoryNo INTEGER,
    Contacts VARCHAR(50),
    Addr VARCHAR(50),
    Addr2 VARCHAR(50),
    City VARCHAR(30),
    State VARCHAR(30),
    Zip VARCHAR(20),
    Country VARCHAR(30),
    Phone1 VARCHAR(30),
    Phone2 VARCHAR(30),
    Fax VARCHAR(30),
    Mobile VARCHAR(30),
    Pager VARCHAR(30),
    Email VARCHAR(50),
    WebURL VARCHAR(50),
    OpHours MEMO TEXT,
    MapDirection MEMO TEXT,
    Note MEMO TEXT
);
CREATE INDEX BizAddr_name ON BizAddr (BusinessName);

CREATE TABLE TODO01 (
    Todoid INTEGER PRIMARY KEY AUTOINCREMENT,
    CategoryNo INTEGER,
    Description MEMO TEXT,
    Due DATETIME TEXT,
    ScheduleDate DATETIME TEXT,
    ModType INTEGER,
    Eventid INTEGER,
    Alarmid INTEGER,
    Done BOOLEAN INTEGER,
    EditType INTEGER
);

-- ---- Organizer -------------------------------------------------------------

CREATE TABLE Choices (
    ChoiceID INTEGER NOT NULL,
    ComponentID INTEGER NOT NULL,
    ItemName VARCHAR(100),
    UserDefined BOOLEAN INTEGER,
    PRIMARY KEY (ComponentID, ChoiceID)
);

CREATE TABLE BZSFIELD (
    SelectID INTEGER PRIMARY KEY,
    OrderNo INTEGER,
    Field VARCHAR(30),
    DBField VARCHAR(15)
);

CREATE TABLE CATEGORY (
    CategoryNo INTEGER PRIMARY KEY,
    CategoryName VARCHAR(100)
);

CREATE TABLE ResAddr (
    ResId INTEGER PRIMARY KEY AUTOINCREMENT,
    CategoryNo INTEGER,
    LastName VARCHAR(40),
    FirstName VARCHAR(40),
    Phone1 VARCHAR(30),
    Phone2 VARCHAR(30),
    Mobile VARCHAR(30),
    Pager VARCHAR(30),
    Fax VARCHAR(30),
    Email VARCHAR(50),
    Phone1Comp VARCHAR(30),
    Phone2Comp VARCHAR(30),
    MobileComp VARCHAR(30),
    PagerComp VARCHAR(30),
    FaxComp VARCHAR(30),
    EmailComp VARCHAR(50),
    CompanyName VARCHAR(50),
    Spouse VARCHAR(40),
    Children VARCHAR(80),
    Birthday DATETIME TEXT,
    Anniversary DATETIME TEXT,
    Addr VARCHAR(50),
    City VARCHAR(30),
    State VARCHAR(30),
    Zip VARCHAR(20),
    Country VARCHAR(30),
    AddrComp VARCHAR(50),
    CityComp VARCHAR(30),
    StateComp VARCHAR(30),
    ZipComp VARCHAR(20),
    CountryComp VARCHAR(30),
    Note MEMO TEXT
);

CREATE TABLE SvRept (
    Category VARCHAR(10),
    Column1 VARCHAR(10),
    Column2 VARCHAR(20),
    Column3 VARCHAR(60),
    Column4 VARCHAR(60),
    Column5 VARCHAR(100)
);

-- The internet-resources table is made from this empty template on first save.
CREATE TABLE iirtmpl (
    NDesc VARCHAR(200),
    URL VARCHAR(200),
    IsFolder BOOLEAN INTEGER,
    Expanded BOOLEAN INTEGER,
    NAbsIndex INTEGER,
    NLevel INTEGER,
    NIndex INTEGER,
    Note MEMO TEXT
);
